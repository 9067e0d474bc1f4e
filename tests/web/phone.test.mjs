// The web build in a phone's browser: Debian's chromium in a 844x390 (and 390x844) touch context
// at device scale 3, the site served on loopback. Page state is read through the test hook
// (?test) over the DevTools protocol, never through a gesture; the game is played by touch at the
// centres the hook's `controls` gives. Screenshots go to RQ_WEB_SCRATCH/screens.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";

import { dragByTouch, landscape, node, openGame, phone, portrait, reader, serve, sleep, started, tapControl, until }
  from "./harness.mjs";

const screens = join(process.env.RQ_WEB_SCRATCH || "build/wasm-browser/bt", "screens");
mkdirSync(screens, { recursive: true });

let server;
before(async () => { server = await serve(); });
after(async () => { await server.close(); });

const open = (viewport = landscape, name = "phone") => openGame(server, viewport, name);

// Taps a control once it is on screen and reached.
async function tap(p, path) {
  await until(`${path} on screen and reached`, async () => {
    const lines = await p.read("rqTest.controls()");
    return lines.some((l) => l.startsWith(path + " ") && l.endsWith(" reached")) || lines;
  });
  await tapControl(p.page, p.read, path);
}

// The pixel of the canvas at design coordinates, as [r, g, b].
async function pixel(p, x, y) {
  return p.read(`(() => { const c = document.getElementById("game"), [cx, cy] = rqTest.toCanvas(${x}, ${y});
    return Array.from(c.getContext("2d").getImageData(Math.floor(cx), Math.floor(cy), 1, 1).data.slice(0, 3)); })()`);
}

// From the main menu to level 1's multiple-choice quiz, by touch.
async function toQuiz(p) {
  await tap(p, "Chemistrybarnch.Physicalchemistryentry");
  await tap(p, "PhysicalChemistryintro.skipintro");
  await tap(p, "Chemistrybarnch.Physicalchemistryb.Electrochemistry");
  await tap(p, "LevelsElectrochemistry.level1entry");
  await tap(p, "levelsdataelectrochemistry.levelstage.Multiplechoiceelcl1but");
  await until("the quiz on screen", async () => (await node(p.read, "levelsdataelectrochemistry.elctrol1Choosethecorrectanswer")).onscreen === "1");
}

// From the main menu to the first step of level 2's Volta cell, by touch.
async function toVolta(p) {
  await tap(p, "Chemistrybarnch.Physicalchemistryentry");
  await tap(p, "PhysicalChemistryintro.skipintro");
  await tap(p, "Chemistrybarnch.Physicalchemistryb.Electrochemistry");
  await tap(p, "LevelsElectrochemistry.ElectrochemistryLeve1e");
  await tap(p, "level2dataelectrochemistry.elcl2stage.Voltabutton");
  await tap(p, "level2dataelectrochemistry.volta.ElectroChemistryintro.Skipbutton12");
  await tap(p, "level2dataelectrochemistry.volta.startbutton");
}

// The page reloaded on a store that holds `lines` ("record\tproperty\tvalue", one a line).
async function withStored(p, lines) {
  await p.read(`localStorage.setItem("redoxquest.progress", ${JSON.stringify("redoxquest-progress 1\n" + lines)})`);
  await p.page.reload();
  await started(p.read);
}

test("the main menu draws at twice the page's size on a phone of pixel ratio 3, with the game's fonts", async () => {
  const p = await open();
  try {
    const menu = await node(p.read, "Chemistrybarnch");
    assert.equal(menu.onscreen, "1", menu.line);
    const size = await p.read(`[document.getElementById("game").width, document.getElementById("game").height]`);
    assert.deepEqual(size, [844 * 2, 390 * 2], "the canvas at most twice its CSS size");
    assert.equal(await p.read(`document.fonts.check('700 30px "Noto Sans"') && document.fonts.check('400 24px "Noto Sans"')`), true);
    // Once the opening has played: the backdrop's teal, and the white disc of the options
    // control, above its gear.
    await sleep(2000);
    const [r, g, b] = await pixel(p, 40, 360);
    assert.ok(g > r + 40 && b > r + 20, `backdrop ${[r, g, b]}`);
    assert.deepEqual(await pixel(p, 560, 572), [255, 255, 255]);
    // The house banner in the top-right corner, its text in white.
    const banner = await pixel(p, 1100, 9);
    assert.ok(banner[0] < 40 && banner[1] < 70 && banner[2] < 90, `banner ${banner}`);
    await p.page.screenshot({ path: join(screens, "menu-844x390.png") });
    assert.deepEqual(p.errors, []);
  } finally {
    await p.close();
  }
});

// The drawn width and height, in canvas pixels, of the white disc of a round control centred at
// design (cx, cy), measured from outside it: from `reach` design units away on each side, inwards
// to the first white pixel.
async function discSize(p, cx, cy, reach = 50) {
  return p.read(`(() => {
    const ctx = document.getElementById("game").getContext("2d");
    const white = ([px, py]) => { const d = ctx.getImageData(Math.round(px), Math.round(py), 1, 1).data; return d[0] > 200 && d[1] > 200 && d[2] > 200; };
    const edge = (from, to) => {
      const [x0, y0] = rqTest.toCanvas(...from), [x1, y1] = rqTest.toCanvas(...to);
      const n = Math.ceil(Math.hypot(x1 - x0, y1 - y0));
      for (let i = 0; i <= n; ++i) { const q = [x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n]; if (white(q)) return q; }
      return [x1, y1];
    };
    const l = edge([${cx} - ${reach}, ${cy}], [${cx}, ${cy}]), r = edge([${cx} + ${reach}, ${cy}], [${cx}, ${cy}]);
    const t = edge([${cx}, ${cy} - ${reach}], [${cx}, ${cy}]), b = edge([${cx}, ${cy} + ${reach}], [${cx}, ${cy}]);
    return [r[0] - l[0] + 1, b[1] - t[1] + 1]; })()`);
}

test("the stage keeps its shape on the phone unless stretched on the options card", async () => {
  const p = await open(landscape, "fit");
  try {
    await sleep(2000);  // the menu's opening
    // The gear: a disc of radius 34 at (560, 600), on a canvas at twice its CSS size (the page's
    // cap, under the phone's device scale of 3).
    const [w, h] = await discSize(p, 560, 600);
    assert.ok(Math.abs(w - h) <= 1 && Math.abs(h - 68 * 390 * 2 / 720) <= 3, `the gear drawn ${w}x${h}`);
    // The margins beside the stage are the backgrounds' gradient, not bars.
    const [r, g, b] = await p.read(`Array.from(document.getElementById("game").getContext("2d").getImageData(10, 2 * 390 - 10, 1, 1).data.slice(0, 3))`);
    assert.ok(g > r + 40 && b > r + 20, `margin ${[r, g, b]}`);
    await p.page.screenshot({ path: join(screens, "fit-844x390.png") });
    await tap(p, "Chemistrybarnch.optionsbut");
    await tap(p, "Chemistrybarnch.optionscard.stretchscreen");
    await tap(p, "Chemistrybarnch.optionscard.closeoptions");
    await sleep(500);
    const [sw, sh] = await discSize(p, 560, 600);
    assert.ok(sw > sh * 1.15, `stretched, the gear drawn ${sw}x${sh}`);
    await p.page.screenshot({ path: join(screens, "stretch-844x390.png") });
    assert.deepEqual(p.errors, []);
  } finally {
    await p.close();
  }
});

test("a route by touch reaches level 1's quiz, and a correct answer counts", async () => {
  const p = await open();
  try {
    await toQuiz(p);
    await sleep(1500);  // the screens' fades
    await p.page.screenshot({ path: join(screens, "quiz-844x390.png") });
    // Turned to portrait mid-quiz, the card covers it; turned back, the quiz goes on.
    await p.page.setViewportSize(portrait);
    await until("the turn card", async () => (await p.read(`getComputedStyle(document.getElementById("turn")).display`)) === "flex");
    await p.page.screenshot({ path: join(screens, "quiz-390x844.png") });
    await p.page.setViewportSize(landscape);
    await until("the card gone", async () => (await p.read(`getComputedStyle(document.getElementById("turn")).display`)) === "none");
    const quiz = "levelsdataelectrochemistry.elctrol1Choosethecorrectanswer";
    assert.equal((await node(p.read, quiz)).frame, "1");
    const tickAtTap = await p.read("rqTest.tick()");
    await tap(p, quiz + ".correct");
    // 23 ticks later the quiz is on question 2 and the correct counter shows 1.
    await until("question 2", async () => (await node(p.read, quiz)).frame === "2" || (await node(p.read, quiz)).line);
    assert.ok((await p.read("rqTest.tick()")) - tickAtTap >= 23);
    assert.equal((await node(p.read, "answerNum.answerNumCorrect.answerNumCorrect1")).frame, "2");
    // After all those frames drawn in parts, the canvas is what a whole frame draws. The canvas
    // antialiases a path's edge a little differently where a redrawn area cuts it; anything
    // left behind or not drawn differs by far more.
    const difference = await p.read("rqTest.redrawDifference()");
    assert.ok(difference.most <= 48 && difference.count < difference.of / 1000, JSON.stringify(difference));
    assert.deepEqual(p.errors, []);
  } finally {
    await p.close();
  }
});

test("level 2's Volta cell takes its plates dragged by a finger", async () => {
  const p = await open(landscape, "volta");
  try {
    await toVolta(p);
    const volta = "level2dataelectrochemistry.volta";
    const before = Number((await node(p.read, volta)).frame);
    await until("the copper plate armed", async () =>
      (await p.read("rqTest.controls()")).some((l) => l.startsWith(volta + ".cudrage ")));
    await dragByTouch(p.page, p.read, volta + ".cudrage", volta + ".cudragebox");
    await until("the experiment a step on", async () => Number((await node(p.read, volta)).frame) > before || (await node(p.read, volta)).line);
    await sleep(1000);
    await p.page.screenshot({ path: join(screens, "volta-844x390.png") });
    assert.deepEqual(p.errors, []);
  } finally {
    await p.close();
  }
});

test("progress survives a reload", async () => {
  const p = await open();
  try {
    await toQuiz(p);
    const quiz = "levelsdataelectrochemistry.elctrol1Choosethecorrectanswer";
    const before = Number((await node(p.read, "health")).frame);
    await tap(p, quiz + ".wrong");
    // A wrong answer costs a life 23 ticks later; the meter writes it through.
    await until("a life lost", async () => Number((await node(p.read, "health")).frame) === before + 1);
    const stored = await p.read(`localStorage.getItem("redoxquest.progress")`);
    assert.match(stored, /^redoxquest-progress 1\n/);
    await p.page.reload();
    await started(p.read);
    assert.equal(Number((await node(p.read, "health")).frame), before + 1);
  } finally {
    await p.close();
  }
});

test("a damaged stored line drops only itself, and the page says once that some progress could not be read", async () => {
  const p = await open();
  try {
    // The lives at "life5" (frame 6), then a line with a broken escape.
    await withStored(p, "myName\tplayerName\tlife5\nmltuchoisl1star\tplayerName1\tbroken\\q\n");
    assert.equal((await node(p.read, "health")).frame, "6");
    assert.equal((await node(p.read, "banartext.toast")).label, "someunread");
    const kept = await p.read(`Object.keys(localStorage).filter((k) => k.startsWith("redoxquest.progress.damaged-")).length`);
    assert.equal(kept, 1);
    const stored = await p.read(`localStorage.getItem("redoxquest.progress")`);
    assert.match(stored, /^redoxquest-progress 1\n/);
    assert.ok(stored.includes("\nmyName\tplayerName\tlife5\n") && !stored.includes("broken"), stored);
    assert.deepEqual(p.errors, []);
  } finally {
    await p.close();
  }
});

test("a write the browser refuses is said once on the page and tried again by the next", async () => {
  const p = await open();
  try {
    await toQuiz(p);
    const quiz = "levelsdataelectrochemistry.elctrol1Choosethecorrectanswer";
    const lifeLost = async (what, frame) =>
      until(what, async () => Number((await node(p.read, "health")).frame) === frame);
    // A first wrong answer stores what a first launch stored already; the next ones write.
    const before = Number((await node(p.read, "health")).frame) + 1;
    await tap(p, quiz + ".wrong");
    await lifeLost("a first life lost", before);
    // Storage full: every setItem throws, as a browser over its quota does.
    await p.read(`(() => { window.rqSetItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function () { throw new DOMException("full", "QuotaExceededError"); }; })()`);
    await tap(p, quiz + ".wrong");
    await lifeLost("a life lost", before + 1);
    await until("the note", async () => (await node(p.read, "banartext.toast")).label === "notsaved");
    // Room again: the next write saves everything, the life lost before included.
    await p.read(`(() => { Storage.prototype.setItem = window.rqSetItem; })()`);
    await sleep(2500);  // the note passes
    await tap(p, quiz + ".wrong");
    await lifeLost("another life lost", before + 2);
    await until("the note of saving again", async () => (await node(p.read, "banartext.toast")).label === "savedagain");
    await p.page.reload();
    await started(p.read);
    assert.equal(Number((await node(p.read, "health")).frame), before + 2);
    assert.deepEqual(p.errors, []);
  } finally {
    await p.close();
  }
});

test("the audio context is set up at the first release, not the press, and the sound worker ends", async () => {
  const p = await open();
  try {
    // Nothing could play before a tap: no context until one.
    assert.equal(await p.read("rqTest.audio()"), "none");
    const cdp = await p.page.context().newCDPSession(p.page);
    const at = [{ x: 60, y: 200 }];  // the backdrop: no control there
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at });
    await sleep(200);
    assert.equal(await p.read("rqTest.audio()"), "none");
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await until("the context running", async () => (await p.read("rqTest.audio()")) === "running" || p.read("rqTest.audio()"));
    // Every sound made or fetched: the effects and the music by the synthesiser, the voices.
    const names = ["click", "correct", "wrong", "congratulations", "music", "voice-choose", "narration-physical"];
    await until("every sound made", async () => {
      const loaded = await p.read("rqTest.sounds()");
      return names.every((n) => loaded.includes(n)) || loaded;
    }, 60000);
    assert.equal(await p.read("rqTest.worker()"), false, "the sound worker outlived the sounds");
    assert.deepEqual(p.errors, []);
  } finally {
    await p.close();
  }
});

test("with tap to place on, a finger's tap holds a plate and a tap on its place puts it there", async () => {
  const p = await open(landscape, "taps");
  try {
    await withStored(p, "a11y\ttapToPlace\t1\n");
    await toVolta(p);
    const volta = "level2dataelectrochemistry.volta", plate = volta + ".cudrage";
    await tap(p, plate);
    await until("the plate held", async () => (await node(p.read, plate)).held === "1" || (await node(p.read, plate)).line);
    const before = Number((await node(p.read, volta)).frame);
    const [x, y, w, h] = (await node(p.read, volta + ".cudragebox")).bounds.split(",").map(Number);
    const [px, py] = await p.read(`rqTest.toPage(${x + w / 2}, ${y + h / 2})`);
    await p.page.touchscreen.tap(px, py);
    await until("the experiment a step on", async () => Number((await node(p.read, volta)).frame) === before + 1 || (await node(p.read, volta)).line);
    const placed = await node(p.read, plate);
    assert.equal(placed.held, undefined, placed.line);
    assert.equal(placed.x, "593", placed.line);
    assert.deepEqual(p.errors, []);
  } finally {
    await p.close();
  }
});

test("level 4's hydrogen electrode is built, measured, laddered and checked by touch", async () => {
  const p = await open(landscape, "hydrogen");
  try {
    // Level 2's two records at three stars open levels 3 to 5.
    await withStored(p, "elcl1filltheblankstar1\tplayerName1111\telcl1filltheblankstar41\n" +
                        "elcl1filltheblankstar1w\tplayerName1111w\telcl1filltheblankstar41w\n");
    await tap(p, "Chemistrybarnch.Physicalchemistryentry");
    await tap(p, "PhysicalChemistryintro.skipintro");
    await tap(p, "Chemistrybarnch.Physicalchemistryb.Electrochemistry");
    await tap(p, "LevelsElectrochemistry.ElectrochemistryLeve4e");
    await tap(p, "level4dataelectrochemistry.elcl4stage.elcl4Standardhydrogenelectrode");
    const she = "level4dataelectrochemistry.elcl4hydrogenqiz";
    const lives = (await node(p.read, "health")).frame;
    const onFrame = (f) => until(`step ${f}`, async () => {
      const n = await node(p.read, she);
      return Number(n.frame) === f || n.line;
    });
    const armed = (path) => until(`${path} armed`, async () =>
      (await p.read("rqTest.controls()")).some((l) => l.startsWith(path + " ")));
    const drag = async (piece, target) => {
      await armed(`${she}.${piece}`);
      await dragByTouch(p.page, p.read, `${she}.${piece}`, `${she}.${target}`);
    };
    await tap(p, she + ".startbutton");
    for (const [k, piece] of ["hclbeaker", "ptelectrode", "hydrogensupply"].entries()) {
      await onFrame(2 + k);
      await drag(piece, "shestand");
    }
    await onFrame(5);
    await p.page.screenshot({ path: join(screens, "hydrogen-built-844x390.png") });
    await tap(p, she + ".nextbutton");
    const metals = [["zn", "rung1", "\u22120.76"], ["ag", "rung4", "+0.80"], ["fe", "rung2", "\u22120.44"],
                    ["cu", "rung3", "+0.34"]];
    for (const [metal, rung, reading] of metals) {
      await onFrame(6);
      await drag(metal + "halfcell", "metalstand");
      await onFrame(7);
      await until(`the meter at ${reading} V`, async () => {
        const line = await p.read(`rqTest.print(${JSON.stringify(she + ".voltreading")})`);
        return line.includes(`text="${reading}\u00a0V"`) || line;
      });
      if (metal === "zn") await p.page.screenshot({ path: join(screens, "hydrogen-zinc-844x390.png") });
      await drag(metal + "tag", rung);
    }
    await onFrame(8);
    assert.equal((await node(p.read, "health")).frame, lives, "no life lost");
    await p.page.screenshot({ path: join(screens, "hydrogen-ladder-844x390.png") });
    await tap(p, she + ".ladderbutton");
    await onFrame(9);
    for (let q = 1; q <= 3; ++q) {
      await until(`check question ${q}`, async () => {
        const n = await node(p.read, she + ".checkqiz");
        return Number(n.frame) === q || n.line;
      });
      await tap(p, she + ".checkqiz.correct");
    }
    await until("back on the level 4 menu", async () => (await node(p.read, she)).visible === "0");
    const star = await node(p.read, "level4dataelectrochemistry.elcl4stage.elcl4Standardhydrogenelectrode.elcl4hydrogenstar");
    assert.equal(star.frame, "4", "three stars: " + star.line);
    const stored = await p.read(`localStorage.getItem("redoxquest.progress")`);
    assert.ok(stored.includes("\nelcl1filltheblankstar15f\tplayerName11115f\telcl1filltheblankstar415f\n"), stored);
    assert.deepEqual(p.errors, []);
  } finally {
    await p.close();
  }
});

test("the stored volumes set the gains of the music, the effects and the voices", async () => {
  const p = await open();
  try {
    assert.deepEqual(await p.read("rqTest.gains()"), [1, 1, 1]);
    await withStored(p, "a11y\tmusicVolume\t50\na11y\teffectsVolume\t0\na11y\tvoiceVolume\t30\n");
    const near = (gains) => [0.5, 0, 0.3].every((g, k) => Math.abs(gains[k] - g) < 1e-6);
    assert.ok(near(await p.read("rqTest.gains()")), String(await p.read("rqTest.gains()")));
    // Once sound can play they stay where they are.
    const cdp = await p.page.context().newCDPSession(p.page);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: 60, y: 200 }] });
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await until("the context running", async () => (await p.read("rqTest.audio()")) === "running" || p.read("rqTest.audio()"));
    assert.ok(near(await p.read("rqTest.gains()")), String(await p.read("rqTest.gains()")));
    // The menu's music, once made: the normal track at half its gain, the lowered one off.
    await until("the music at half", async () => {
      const t = await p.read("rqTest.trackGains()");
      return (t !== null && Math.abs(t[0] - 0.5) < 1e-6 && t[1] === 0) || t;
    }, 60000);
    assert.deepEqual(p.errors, []);
  } finally {
    await p.close();
  }
});

test("with nothing moving the clock sleeps and nothing is drawn, and a tap wakes the game", async () => {
  const p = await open(landscape, "rest");
  try {
    // Calmer motion: the menu's electrons stand still from the start.
    await withStored(p, "a11y\treducedMotion\t1\n");
    await sleep(2000);  // the menu's opening
    const [wakes, frames] = [await p.read("rqTest.wakes()"), await p.read("rqTest.frames()")];
    await sleep(3000);
    const slept = (await p.read("rqTest.wakes()")) - wakes;
    assert.ok(slept <= 2, `the clock woke ${slept} times in 3 s with nothing due`);
    assert.equal(await p.read("rqTest.frames()"), frames, "frames drawn at rest");
    // The ticks it slept through have run by the time the game is read: the game's time is whole.
    const tick = await p.read("rqTest.tick()");
    assert.ok(tick >= 5 * 24 - 2, `only ${tick} ticks in 5 s`);
    await tap(p, "Chemistrybarnch.Physicalchemistryentry");
    await until("the intro playing", async () => (await node(p.read, "PhysicalChemistryintro")).onscreen === "1");
    await until("frames drawn again", async () => (await p.read("rqTest.frames()")) > frames + 5);
    assert.deepEqual(p.errors, []);
  } finally {
    await p.close();
  }
});

test("portrait shows the turn card over the game, which keeps its exact fit", async () => {
  const p = await open(portrait, "portrait");
  try {
    assert.equal(await p.read(`getComputedStyle(document.getElementById("turn")).display`), "flex");
    const size = await p.read(`[document.getElementById("game").width, document.getElementById("game").height]`);
    assert.deepEqual(size, [390 * 2, 844 * 2]);
    assert.equal((await node(p.read, "Chemistrybarnch")).onscreen, "1");
    await p.page.screenshot({ path: join(screens, "turn-390x844.png") });
    await p.page.setViewportSize(landscape);
    await until("the card gone in landscape", async () =>
      (await p.read(`getComputedStyle(document.getElementById("turn")).display`)) === "none");
  } finally {
    await p.close();
  }
});

test("after one visit the game loads with no network", async () => {
  const p = await open(landscape, "offline");
  try {
    await until("the service worker in control", async () =>
      (await p.read("navigator.serviceWorker.controller !== null")) === true, 20000);
    await p.page.context().setOffline(true);
    const asked = server.log.length;
    await p.page.reload();
    await started(p.read);
    assert.equal((await node(p.read, "Chemistrybarnch")).onscreen, "1");
    assert.equal(server.log.length, asked, "the offline page reached the server");
  } finally {
    await p.close();
  }
});

test("a load that fails says so and offers a retry that loads the game", async () => {
  const p = await phone(landscape, "retry");
  try {
    server.refused.add("/redoxquest.wasm");
    await p.page.goto(server.url + "?test");
    const read = await reader(p.page);
    await until("the failure shown", async () =>
      (await read(`!document.getElementById("retry").hidden`)) === true || read(`document.getElementById("loading-text").textContent`));
    assert.match(await read(`document.getElementById("loading-text").textContent`), /could not be loaded/);
    server.refused.clear();
    await p.page.locator("#retry").tap();
    await started(read);
    assert.equal((await node(read, "Chemistrybarnch")).onscreen, "1");
  } finally {
    server.refused.clear();
    await p.close();
  }
});

test("exit asks first, then shows the closing card and stops the clock", async () => {
  const p = await open(landscape, "exit");
  try {
    await sleep(1500);
    await tap(p, "Chemistrybarnch.exitbut");
    await tap(p, "Chemistrybarnch.leavecard.leave");
    await until("the closing card", async () => (await p.read(`!document.getElementById("closed").hidden`)) === true);
    const tick = await p.read("rqTest.tick()");
    await sleep(500);
    assert.equal(await p.read("rqTest.tick()"), tick);
  } finally {
    await p.close();
  }
});

test("without ?test the page exposes no hook", async () => {
  const p = await phone(landscape, "nohook");
  try {
    await p.page.goto(server.url);
    const read = await reader(p.page);
    await until("the game started", async () => (await read(`document.getElementById("loading").hidden`)) === true);
    assert.equal(await read("typeof rqTest"), "undefined");
  } finally {
    await p.close();
  }
});

test("a stalled page runs the ticks it missed at once, and the back key stays in the game", async () => {
  const p = await open(landscape, "stall");
  try {
    // The main thread held for two seconds, as a throttled or sleeping page would be.
    const before = await p.read("rqTest.tick()");
    const started = Date.now();
    await p.read("(() => { const end = performance.now() + 2000; while (performance.now() < end) {} })()");
    await sleep(100);
    const ran = (await p.read("rqTest.tick()")) - before;
    const due = ((Date.now() - started) / 1000) * 24;
    assert.ok(ran >= 48 && ran <= due + 3, `${ran} ticks in ${Date.now() - started} ms`);

    // Back twice: without the page's own history entry taken again each time, the second would
    // leave the game.
    const url = p.page.url();
    for (let i = 0; i < 2; ++i) {
      await p.page.goBack({ timeout: 2000 }).catch(() => {});
      await sleep(300);
    }
    assert.equal(p.page.url(), url);
    assert.equal(await p.read("typeof rqTest"), "object", "still the game's page");
    const tick = await p.read("rqTest.tick()");
    await sleep(300);
    assert.ok((await p.read("rqTest.tick()")) > tick, "still running");
  } finally {
    await p.close();
  }
});
