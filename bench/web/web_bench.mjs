// Benchmarks of the web build (after scripts/play --web or scripts/test built build/web):
//
//   node bench/web/web_bench.mjs [size|first-frame|idle|memory|lighthouse]...
//                                  (all but lighthouse by default)
//
// size         bytes of every file of the site, raw and gzipped (level 9), and the total without
//              the narration: every spoken sound but the short prompts (voice-*), that is the
//              intros' and the experiments' narration
// first-frame  from navigation to the game's first frame on the canvas (the page's
//              "rq-first-frame" mark), in a fresh phone profile on loopback, as is and with the
//              CPU throttled 4 times; the median of 7 loads, and the slowest; the long tasks
//              (over 50 ms) before the mark, each named by the start-up step (rq-* measures) it
//              overlaps
// idle         a blank page with one canvas (the floor), then the main menu 10-20 s and 30-40 s
//              after the load with no input, and the level 1 quiz's first question 3-13 s after
//              the tap that opened it, under a Chromium trace: main-thread work a second (CDP
//              TaskDuration, and the trace's top-level tasks), animation frames, frames the game
//              drew, timers fired and the clock's wakes a second, the time the game's ticks,
//              drawing and screen-reader buttons took, and whether the sound worker lives
// memory       the renderer process (resident and proportional set) and the page's workers, for
//              the blank page and for the game after load and once its sounds are made; the
//              JavaScript heap and the wasm memory
// lighthouse   Lighthouse 12.2.3 (the npm dev dependency) in the mobile preset turned to
//              landscape, 823x412: the median of 3 runs of each category's score, and the audits
//              that did not pass in accessibility, best practices and SEO

import { execFileSync } from "node:child_process";
import { existsSync, readdirSync, readFileSync, statSync } from "node:fs";
import { dirname, join, relative } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";

import { landscape, phone, reader, serve, site, sleep, started, tapControl } from "../../tests/web/harness.mjs";

const root = join(dirname(fileURLToPath(import.meta.url)), "../..");
const wanted = process.argv.slice(2);
const run = (name) => (wanted.length === 0 && name !== "lighthouse") || wanted.includes(name);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];
// A page with one canvas and nothing else: what any page costs the browser.
const blankPage = "data:text/html,<!doctype html><meta name=viewport content='width=device-width'><canvas></canvas>";
const kb = (n) => (n / 1024).toFixed(1) + " KB";

function files(dir) {
  return readdirSync(dir).flatMap((f) => {
    const path = join(dir, f);
    return statSync(path).isDirectory() ? files(path) : [path];
  });
}

if (run("size")) {
  // A language's own sounds (sounds/es/…) are fetched only once it is chosen: each language counts
  // what every language fetches and its own prompts. English's prompts are the site's own.
  let raw = 0, gz = 0, common = 0;
  const prompts = new Map([["en", 0]]);
  console.log("size of build/web (gzip -9):");
  for (const path of files(site).sort()) {
    const bytes = readFileSync(path), z = gzipSync(bytes, { level: 9 }).length;
    const name = relative(site, path);
    const own = /^sounds\/([a-z]+)\//.exec(name);
    const language = own ? own[1] : "en";
    const base = own ? name.slice(own[0].length) : name.slice("sounds/".length);
    const sound = name.startsWith("sounds/"), narration = sound && !base.startsWith("voice-");
    raw += bytes.length, gz += z;
    if (!prompts.has(language)) prompts.set(language, 0);
    if (sound && !narration) prompts.set(language, prompts.get(language) + z);
    else if (!sound) common += z;
    console.log(`  ${name.padEnd(32)} ${kb(bytes.length).padStart(10)} ${kb(z).padStart(10)}${narration ? "  (narration)" : ""}`);
  }
  const counted = common + prompts.get("en");
  console.log(`  all: ${kb(raw)} raw, ${kb(gz)} gzipped; without the narration ${kb(counted)} gzipped (budget 1024 KB)`);
  for (const [language, own] of prompts)
    console.log(`  ${language}: without the narration ${kb(common + own)} gzipped (budget 1024 KB)`);
}

// The start-up steps' measures (rq-*) and the long tasks before the first frame, as the page saw
// them. The observer is in place before the page's own script runs.
const longTaskWatch = `window.__longTasks = [];
  new PerformanceObserver((list) => { for (const e of list.getEntries()) window.__longTasks.push([e.startTime, e.duration]); })
    .observe({ type: "longtask", buffered: true });`;

async function firstFrame(server, throttle) {
  const p = await phone(landscape, "bench");
  try {
    await p.page.addInitScript(longTaskWatch);
    const cdp = await p.page.context().newCDPSession(p.page);
    if (throttle > 1) await cdp.send("Emulation.setCPUThrottlingRate", { rate: throttle });
    await p.page.goto(server.url + "?test");
    const read = await reader(p.page);
    await started(read, 60000);
    await sleep(500);  // the steps after the first frame, and the observer's last entries
    return await read(`(() => {
      const first = performance.getEntriesByName("rq-first-frame")[0].startTime;
      const steps = performance.getEntriesByType("measure").filter((m) => m.name.startsWith("rq-"));
      const named = (start, end) => steps.filter((m) => m.startTime < end && m.startTime + m.duration > start)
        .map((m) => m.name.slice(3)).join("+") || "loading";
      return { first, long: window.__longTasks.filter(([t]) => t < first + 1000)
        .map(([t, d]) => ({ at: t, ms: d, what: named(t, t + d) })),
        steps: steps.map((m) => [m.name.slice(3), m.duration]) };
    })()`);
  } finally {
    await p.close();
  }
}

if (run("first-frame")) {
  const server = await serve();
  for (const throttle of [1, 4]) {
    const loads = [];
    for (let i = 0; i < 7; ++i) loads.push(await firstFrame(server, throttle));
    const times = loads.map((l) => l.first).sort((a, b) => a - b);
    console.log(`first frame, CPU ${throttle === 1 ? "as is" : "throttled x" + throttle}: median ${times[3].toFixed(0)} ms, ` +
                `slowest ${times[6].toFixed(0)} ms (${times.map((t) => t.toFixed(0)).join(" ")})`);
    const over = loads.flatMap((l) => l.long);
    const byWhat = {};
    for (const t of over) (byWhat[t.what] ||= []).push(t.ms);
    console.log(`  long tasks (> 50 ms) up to a second after it: ${over.length} in 7 loads` +
                Object.entries(byWhat).map(([w, ms]) => `; ${w}: ${ms.length}, median ${median(ms).toFixed(0)} ms, longest ${Math.max(...ms).toFixed(0)} ms`).join(""));
    // A step taken in parts (the scene a root node at a time) counts its parts together.
    const steps = {}, longest = {};
    for (const l of loads) {
      const sums = {};
      for (const [name, ms] of l.steps) {
        sums[name] = (sums[name] || 0) + ms;
        longest[name] = Math.max(longest[name] || 0, ms);
      }
      for (const [name, ms] of Object.entries(sums)) (steps[name] ||= []).push(ms);
    }
    console.log("  start-up steps, median: " + Object.entries(steps).map(([n, ms]) => `${n} ${median(ms).toFixed(1)} ms`).join(", ") +
                "; their longest part in 7 loads: " + Object.entries(longest).map(([n, ms]) => `${n} ${ms.toFixed(1)} ms`).join(", "));
  }
  await server.close();
}

// Main-thread work, animation frames, frames drawn and timers while the page sits for `seconds`.
async function idle(p, read, seconds, game = true) {
  // An older build without the rest's hooks says "-" for them.
  const state = "({ frames: rqTest.frames(), work: rqTest.work(), wakes: rqTest.wakes?.() ?? NaN, worker: rqTest.worker?.() })";
  const before = game ? await read(state) : null;
  const cdp = await p.page.context().newCDPSession(p.page);
  await cdp.send("Performance.enable");
  const taskDuration = async () => (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
  const events = [];
  cdp.on("Tracing.dataCollected", (e) => events.push(...e.value));
  const done = new Promise((ok) => cdp.once("Tracing.tracingComplete", ok));
  await cdp.send("Tracing.start", { traceConfig: { includedCategories: ["devtools.timeline", "toplevel", "blink"] },
                                    transferMode: "ReportEvents" });
  const t0 = await taskDuration();
  await sleep(seconds * 1000);
  const t1 = await taskDuration();
  await cdp.send("Tracing.end");
  await done;
  // The renderer's main thread, and the work of its top-level tasks there.
  const main = events.find((e) => e.name === "thread_name" && e.args?.name === "CrRendererMain");
  const onMain = events.filter((e) => main && e.pid === main.pid && e.tid === main.tid);
  const tasks = onMain.filter((e) => e.ph === "X" && (e.name === "ThreadControllerImpl::RunTask" || e.name === "RunTask"));
  const busyMs = tasks.reduce((sum, e) => sum + (e.dur || 0), 0) / 1000;
  const perSecond = (n) => (n / seconds).toFixed(1);
  let line = `${((t1 - t0) * 1000 / seconds).toFixed(2)} ms/s of main-thread work (TaskDuration; trace: ` +
             `${(busyMs / seconds).toFixed(2)} ms/s in ${tasks.length} tasks), ` +
             `${perSecond(onMain.filter((e) => e.name === "FireAnimationFrame").length)} animation frames/s, ` +
             `${perSecond(onMain.filter((e) => e.name === "TimerFire").length)} timers/s`;
  if (game) {
    const after = await read(state);
    const ms = (what) => ((after.work[what] - before.work[what]) / seconds).toFixed(2);
    line += `, ${perSecond(after.frames - before.frames)} frames drawn/s, ${perSecond(after.wakes - before.wakes)} clock wakes/s; ` +
            `the game's own: ticks ${ms("tick")} ms/s, drawing ${ms("draw")} ms/s, screen-reader buttons ${ms("reader")} ms/s; ` +
            `sound worker ${after.worker === undefined ? "-" : after.worker ? "alive" : "gone"}`;
  }
  return line;
}

// From the main menu to the level 1 quiz's first question, by touch.
async function toQuestion(p, read) {
  for (const path of ["Chemistrybarnch.Physicalchemistryentry", "PhysicalChemistryintro.skipintro",
                      "Chemistrybarnch.Physicalchemistryb.Electrochemistry", "LevelsElectrochemistry.level1entry",
                      "levelsdataelectrochemistry.levelstage.Multiplechoiceelcl1but"]) {
    for (let i = 0; i < 100 && !(await read("rqTest.controls()")).some((l) => l.startsWith(path + " ")); ++i) await sleep(50);
    await tapControl(p.page, read, path);
    await sleep(300);
  }
}

// `measure` of the blank page, in a phone of its own.
async function onFloor(measure) {
  const floor = await phone(landscape, "floor");
  try {
    await floor.page.goto(blankPage);
    await sleep(2000);
    return await measure(floor);
  } finally {
    await floor.close();
  }
}

// The game, served and started in a phone of its own.
async function openSite(name) {
  const server = await serve();
  const p = await phone(landscape, name);
  await p.page.goto(server.url + "?test");
  const read = await reader(p.page);
  await started(read);
  return { server, p, read };
}

if (run("idle")) {
  console.log("a blank page with one canvas, 10 s: " + (await onFloor((floor) => idle(floor, null, 10, false))));
  const { server, p, read } = await openSite("idle");
  try {
    const loaded = Date.now();
    await sleep(10000);
    console.log("main menu, 10-20 s after the load: " + (await idle(p, read, 10)));
    await sleep(Math.max(0, loaded + 30000 - Date.now()));
    console.log("main menu, 30-40 s after the load: " + (await idle(p, read, 10)));
    await toQuestion(p, read);
    await sleep(3000);
    console.log("level 1 question, 3-13 s after the tap: " + (await idle(p, read, 10)));
  } finally {
    await p.close();
    await server.close();
  }
}

// The renderer processes of a phone's browser (by its profile, which each is told), each with its
// resident and proportional set in MB: the page's is the largest.
function renderers(profile) {
  const mine = readdirSync("/proc").filter((d) => /^\d+$/.test(d)).filter((pid) => {
    try {
      // Chromium's children rewrite their command line into one string.
      const cmd = readFileSync(`/proc/${pid}/cmdline`, "utf8").replaceAll("\0", " ") + " ";
      return cmd.includes(" --type=renderer ") && cmd.includes(` --user-data-dir=${profile} `);
    } catch (e) {
      return false;
    }
  });
  return mine.map((pid) => {
    const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
    const kb = (field) => Number(rollup.match(new RegExp("^" + field + ":\\s+(\\d+)", "m"))?.[1] || 0);
    return { pid, rss: kb("Rss") / 1024, pss: kb("Pss") / 1024 };
  }).sort((a, b) => b.rss - a.rss);
}

async function memory(p, what) {
  const cdp = await p.page.context().newCDPSession(p.page);
  await cdp.send("HeapProfiler.collectGarbage").catch(() => {});
  await cdp.send("Performance.enable");
  const metric = (await cdp.send("Performance.getMetrics")).metrics;
  const heap = metric.find((m) => m.name === "JSHeapUsedSize").value / 2 ** 20;
  const targets = (await cdp.send("Target.getTargets")).targetInfos.filter((t) => t.type === "worker");
  const [page, ...others] = renderers(p.profile);
  const mb = (v) => v.toFixed(1) + " MB";
  return `${what}: renderer ${page ? `${mb(page.rss)} resident, ${mb(page.pss)} proportional` : "not found"}` +
         (others.length ? ` (and ${others.length} other renderer${others.length > 1 ? "s" : ""}, ${mb(others.reduce((s, r) => s + r.rss, 0))} resident)` : "") +
         `; JavaScript heap ${mb(heap)}; ${targets.length} dedicated worker${targets.length === 1 ? "" : "s"}`;
}

if (run("memory")) {
  console.log(await onFloor((floor) => memory(floor, "a blank page with one canvas")));
  const { server, p, read } = await openSite("memory");
  try {
    await sleep(1000);
    console.log(await memory(p, "the main menu just after the load") +
                `; wasm memory ${(await read("rqTest.wasmBytes()") / 2 ** 20).toFixed(1)} MB`);
    // The sounds are made once a tap has set up the audio.
    await p.page.touchscreen.tap(60, 200);
    for (let i = 0; i < 600 && (await read("rqTest.worker()")); ++i) await sleep(100);
    await sleep(1000);
    console.log(await memory(p, "once the sounds are made") +
                `; sound worker ${(await read("rqTest.worker()")) ? "alive" : "gone"}`);
  } finally {
    await p.close();
    await server.close();
  }
}

// Lighthouse on the site served on loopback, in the chromium on PATH, three times.
if (run("lighthouse")) {
  const modules = join(root, "src/platform/web/node_modules");
  if (!existsSync(join(modules, "lighthouse"))) throw new Error("no lighthouse: npm ci in src/platform/web");
  const lighthouse = (await import(pathToFileURL(join(modules, "lighthouse/core/index.js")))).default;
  const launcher = await import(pathToFileURL(join(modules, "chrome-launcher/dist/index.js")));
  const chromePath = process.env.RQ_CHROMIUM || execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
  const server = await serve();
  const categories = ["performance", "accessibility", "best-practices", "seo"];
  const scores = Object.fromEntries(categories.map((c) => [c, []]));
  const findings = new Map();  // category -> audit id -> title
  try {
    for (let i = 0; i < 3; ++i) {
      const chrome = await launcher.launch({
        chromePath,
        chromeFlags: ["--headless=new", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                      "--disable-component-update", "--disable-sync", ...(process.getuid?.() === 0 ? ["--no-sandbox"] : [])],
      });
      try {
        const result = await lighthouse(server.url, { port: chrome.port, output: "json", logLevel: "error" }, {
          extends: "lighthouse:default",
          settings: {
            formFactor: "mobile",
            screenEmulation: { mobile: true, width: 823, height: 412, deviceScaleFactor: 1.75, disabled: false },
          },
        });
        const lhr = result.lhr;
        for (const c of categories) {
          scores[c].push(Math.round(lhr.categories[c].score * 100));
          if (c === "performance") continue;
          for (const ref of lhr.categories[c].auditRefs) {
            const audit = lhr.audits[ref.id];
            if (ref.weight > 0 && audit.score !== null && audit.score < 1) {
              if (!findings.has(c)) findings.set(c, new Map());
              findings.get(c).set(ref.id, audit.title);
            }
          }
        }
        if (i === 0) {
          const m = (id) => lhr.audits[id]?.displayValue || "-";
          console.log(`  run 1 metrics: FCP ${m("first-contentful-paint")}, LCP ${m("largest-contentful-paint")}, ` +
                      `TBT ${m("total-blocking-time")}, CLS ${m("cumulative-layout-shift")}, SI ${m("speed-index")}`);
        }
      } finally {
        await chrome.kill();
      }
    }
  } finally {
    await server.close();
  }
  console.log("Lighthouse 12.2.3, mobile preset in landscape 823x412, median of 3: " +
              categories.map((c) => `${c} ${median(scores[c])} (${scores[c].join(" ")})`).join(", "));
  for (const [c, audits] of findings)
    for (const [id, title] of audits) console.log(`  ${c}: ${id}: ${title}`);
}
