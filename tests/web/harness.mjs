// Shared by the browser tests and benchmarks: a loopback server for the site, and Debian's
// chromium through playwright-core in a phone's context with a fresh profile of its own.
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { existsSync, mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

import { serve as serveSite } from "../../src/platform/web/serve.mjs";

const root = resolve(fileURLToPath(import.meta.url), "../../..");
const require = createRequire(join(root, "src/platform/web/package.json"));
const { chromium } = require("playwright-core");

export const site = process.env.RQ_WEB_SITE || join(root, "build/web");
const scratchRoot = process.env.RQ_WEB_SCRATCH || join(root, "build/wasm-browser/bt");

// Serves the site on 127.0.0.1 at a free port; `log` gathers the paths asked for.
export const serve = () => serveSite(site);

function onPath(program) {
  for (const dir of (process.env.PATH || "").split(":")) {
    const file = join(dir, program);
    if (existsSync(file)) return file;
  }
  throw new Error(program + " is not on PATH (Debian package " + program + ")");
}

export const landscape = { width: 844, height: 390 };
export const portrait = { width: 390, height: 844 };

// A phone: touch, device scale 3, in a fresh profile whose HOME, XDG and TMP folders are its own.
export async function phone(viewport = landscape, name = "phone") {
  mkdirSync(scratchRoot, { recursive: true });
  // Short names: the browser's socket goes under TMPDIR, and socket paths are short.
  const dir = mkdtempSync(join(scratchRoot, name.slice(0, 2) + "-"));
  for (const d of ["home", "xc", "xk", "xd", "t", "profile"]) mkdirSync(join(dir, d));
  const env = {
    ...process.env, HOME: join(dir, "home"), XDG_CONFIG_HOME: join(dir, "xc"),
    XDG_CACHE_HOME: join(dir, "xk"), XDG_DATA_HOME: join(dir, "xd"), TMPDIR: join(dir, "t"),
  };
  const context = await chromium.launchPersistentContext(join(dir, "profile"), {
    executablePath: process.env.RQ_CHROMIUM || onPath("chromium"),
    headless: true,
    env,
    args: ["--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update",
           "--disable-sync", "--autoplay-policy=document-user-activation-required"],
    viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  const close = async () => {
    await context.close();
    rmSync(dir, { recursive: true, force: true });
  };
  return { context, page: context.pages()[0] || (await context.newPage()), close, profile: join(dir, "profile") };
}

// Reads the page through the DevTools protocol, which is no user gesture (page.evaluate is one).
export async function reader(page) {
  const cdp = await page.context().newCDPSession(page);
  return async (expression) => {
    const r = await cdp.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  };
}

// Waits until the game has drawn its first frame (the loading card is gone).
export async function started(read, timeoutMs = 20000) {
  const until = Date.now() + timeoutMs;
  while (Date.now() < until) {
    if (await read("typeof rqTest === 'object' && document.getElementById('loading').hidden")) return;
    await new Promise((ok) => setTimeout(ok, 50));
  }
  throw new Error("the game did not start: " + (await read("document.getElementById('loading-text').textContent")));
}

// The driver's `print` line of a node, as fields.
export async function node(read, path) {
  const line = await read(`rqTest.print(${JSON.stringify(path)})`);
  if (!line) throw new Error("no node " + path);
  const fields = Object.fromEntries(line.split(" ").slice(1).map((f) => f.split("=")));
  return { line, ...fields };
}

// Taps at the centre of a control that `rqTest.controls()` lists, by touch, in CSS pixels.
export async function tapControl(page, read, path) {
  const lines = await read("rqTest.controls()");
  const line = lines.find((l) => l.startsWith(path + " "));
  if (!line) throw new Error(`${path} is not among the controls:\n${lines.join("\n")}`);
  if (!line.endsWith(" reached")) throw new Error("a tap would not reach " + line);
  const [x, y, w, h] = line.match(/bounds=([-\d.,]+)/)[1].split(",").map(Number);
  const view = page.viewportSize();
  await page.touchscreen.tap((x + w / 2) / 1280 * view.width, (y + h / 2) / 720 * view.height);
}

export const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// Polls until `check` gives true, and fails with what it gave last.
export async function until(what, check, timeoutMs = 10000) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    last = await check();
    if (last === true) return;
    await sleep(50);
  }
  assert.fail(`${what}: ${JSON.stringify(last)}`);
}

// The game at `server` (serve()) with the test hook, in a fresh phone, once it has started;
// `read` reads the page, `errors` gathers its uncaught errors.
export async function openGame(server, viewport = landscape, name = "phone") {
  const p = await phone(viewport, name);
  p.errors = [];
  p.page.on("pageerror", (e) => p.errors.push(e.message));
  await p.page.goto(server.url + "?test");
  p.read = await reader(p.page);
  await started(p.read);
  return p;
}

// Drags a node onto another by touch: a finger down at the piece's centre, moving in steps, and
// up at the target's centre (centres from the driver's `print` bounds, in CSS pixels); with `end`
// "touchCancel", the browser takes the finger there instead (as for a pinch).
export async function dragByTouch(page, read, piece, target, end = "touchEnd") {
  const centre = async (path) => {
    const line = await read(`rqTest.print(${JSON.stringify(path)})`);
    const [x, y, w, h] = line.match(/bounds=([-\d.,]+)/)[1].split(",").map(Number);
    const view = page.viewportSize();
    return [(x + w / 2) / 1280 * view.width, (y + h / 2) / 720 * view.height];
  };
  const [px, py] = await centre(piece), [tx, ty] = await centre(target);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: px, y: py }] });
  for (let i = 1; i <= 8; ++i) {
    await sleep(16);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove",
                                                 touchPoints: [{ x: px + (tx - px) * i / 8, y: py + (ty - py) * i / 8 }] });
  }
  await cdp.send("Input.dispatchTouchEvent", { type: end, touchPoints: [] });
  await cdp.detach();
}
