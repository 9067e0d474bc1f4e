// Benchmarks of the web build (after scripts/play --web or scripts/test built build/web):
//
//   node bench/web/web_bench.mjs [size|first-frame|idle]...   (all three by default)
//
// size         bytes of every file of the site, raw and gzipped (level 9), and the total without
//              the narration: every spoken sound but the short prompts (voice-*), that is the
//              intros' and the experiments' narration
// first-frame  from navigation to the game's first frame on the canvas (the page's
//              "rq-first-frame" mark), in a fresh phone profile on loopback, as is and with the
//              CPU throttled 4 times; the median of 7 loads, and the slowest
// idle         10 s of the main menu (its electrons orbit) and of the level 1 quiz with nothing
//              moving, under a Chromium trace: main-thread work a second, animation frames fired,
//              frames the game drew, and the time the game's ticks, drawing and screen-reader
//              buttons took
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, relative } from "node:path";
import { gzipSync } from "node:zlib";

import { landscape, phone, reader, serve, site, sleep, started, tapControl } from "../../tests/web/harness.mjs";

const wanted = process.argv.slice(2);
const run = (name) => wanted.length === 0 || wanted.includes(name);
const kb = (n) => (n / 1024).toFixed(1) + " KB";

function files(dir) {
  return readdirSync(dir).flatMap((f) => {
    const path = join(dir, f);
    return statSync(path).isDirectory() ? files(path) : [path];
  });
}

if (run("size")) {
  let raw = 0, gz = 0, counted = 0;
  console.log("size of build/web (gzip -9):");
  for (const path of files(site).sort()) {
    const bytes = readFileSync(path), z = gzipSync(bytes, { level: 9 }).length;
    const name = relative(site, path);
    const narration = name.startsWith("sounds/") && !name.startsWith("sounds/voice-");
    raw += bytes.length, gz += z;
    if (!narration) counted += z;
    console.log(`  ${name.padEnd(32)} ${kb(bytes.length).padStart(10)} ${kb(z).padStart(10)}${narration ? "  (narration)" : ""}`);
  }
  console.log(`  all: ${kb(raw)} raw, ${kb(gz)} gzipped; without the narration ${kb(counted)} gzipped (budget 1024 KB)`);
}

async function firstFrame(server, throttle) {
  const p = await phone(landscape, "bench");
  try {
    const cdp = await p.page.context().newCDPSession(p.page);
    if (throttle > 1) await cdp.send("Emulation.setCPUThrottlingRate", { rate: throttle });
    await p.page.goto(server.url + "?test");
    const read = await reader(p.page);
    await started(read, 60000);
    return await read(`performance.getEntriesByName("rq-first-frame")[0].startTime`);
  } finally {
    await p.close();
  }
}

if (run("first-frame")) {
  const server = await serve();
  for (const throttle of [1, 4]) {
    const times = [];
    for (let i = 0; i < 7; ++i) times.push(await firstFrame(server, throttle));
    times.sort((a, b) => a - b);
    console.log(`first frame, CPU ${throttle === 1 ? "as is" : "throttled x" + throttle}: median ${times[3].toFixed(0)} ms, ` +
                `slowest ${times[6].toFixed(0)} ms (${times.map((t) => t.toFixed(0)).join(" ")})`);
  }
  await server.close();
}

// Main-thread work, animation frames and frames drawn while the page sits for `seconds`.
async function idle(p, read, seconds) {
  const framesBefore = await read("rqTest.frames()"), workBefore = await read("rqTest.work()");
  const cdp = await p.page.context().newCDPSession(p.page);
  const events = [];
  cdp.on("Tracing.dataCollected", (e) => events.push(...e.value));
  const done = new Promise((ok) => cdp.once("Tracing.tracingComplete", ok));
  await cdp.send("Tracing.start", { traceConfig: { includedCategories: ["devtools.timeline", "toplevel", "blink"] },
                                    transferMode: "ReportEvents" });
  await sleep(seconds * 1000);
  await cdp.send("Tracing.end");
  await done;
  const framesAfter = await read("rqTest.frames()"), workAfter = await read("rqTest.work()");
  // The renderer's main thread, and the work of its top-level tasks there.
  const main = events.find((e) => e.name === "thread_name" && e.args?.name === "CrRendererMain");
  const onMain = events.filter((e) => main && e.pid === main.pid && e.tid === main.tid);
  const tasks = onMain.filter((e) => e.ph === "X" && (e.name === "ThreadControllerImpl::RunTask" || e.name === "RunTask"));
  const busyMs = tasks.reduce((sum, e) => sum + (e.dur || 0), 0) / 1000;
  const animationFrames = onMain.filter((e) => e.name === "FireAnimationFrame").length;
  return `${(busyMs / seconds).toFixed(2)} ms of main-thread work a second (${tasks.length} tasks), ` +
         `${animationFrames} animation frames fired, ${framesAfter - framesBefore} frames drawn; the game's own: ` +
         `ticks ${((workAfter.tick - workBefore.tick) / seconds).toFixed(2)} ms/s, ` +
         `drawing ${((workAfter.draw - workBefore.draw) / seconds).toFixed(2)} ms/s, ` +
         `screen-reader buttons ${((workAfter.reader - workBefore.reader) / seconds).toFixed(2)} ms/s`;
}

if (run("idle")) {
  const server = await serve();
  const p = await phone(landscape, "idle");
  try {
    await p.page.goto(server.url + "?test");
    const read = await reader(p.page);
    await started(read);
    await sleep(4000);  // the menu's opening, and the sounds made in the worker
    console.log("main menu, 10 s: " + (await idle(p, read, 10)));
    // A screen with nothing moving: the level 1 quiz's first question.
    for (const path of ["Chemistrybarnch.Physicalchemistryentry", "PhysicalChemistryintro.skipintro",
                        "Chemistrybarnch.Physicalchemistryb.Electrochemistry", "LevelsElectrochemistry.level1entry",
                        "levelsdataelectrochemistry.levelstage.Multiplechoiceelcl1but"]) {
      for (let i = 0; i < 100 && !(await read("rqTest.controls()")).some((l) => l.startsWith(path + " ")); ++i) await sleep(50);
      await tapControl(p.page, read, path);
      await sleep(300);
    }
    await sleep(3000);
    console.log("level 1 quiz at rest, 10 s: " + (await idle(p, read, 10)));
  } finally {
    await p.close();
    await server.close();
  }
}
