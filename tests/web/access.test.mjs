// Every student can play every activity in the web build: the Volta cell played to its end by the
// screen reader's buttons alone with the default options, keyboard play whose ring the page's focus
// follows, axe-core finding nothing on the main screens, the page's Content-Security-Policy with no
// violation, zoom that leaves a finger's play alone, the install icons, and the storage kept.
// The site runs in a phone's browser as in phone.test.mjs.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

import { dragByTouch, landscape, node, openGame, phone, reader, serve, sleep, started, tapControl, until }
  from "./harness.mjs";

const root = resolve(fileURLToPath(import.meta.url), "../../..");
const { default: AxeBuilder } = createRequire(join(root, "src/platform/web/package.json"))("@axe-core/playwright");

let server;
before(async () => { server = await serve(); });
after(async () => { await server.close(); });

const volta = "level2dataelectrochemistry.volta";
const said = (p) => p.read(`document.getElementById("said").textContent`);
const readerNames = (p) => p.read(`[...document.querySelectorAll("#reader button")].map((b) => b.textContent)`);

// The button a screen reader finds by its name, activated as a screen reader does (a click);
// waits for it to be there and available.
async function activate(p, name) {
  const button = p.page.locator("#reader button").getByText(name, { exact: true });
  await until(`a button "${name}"`, async () =>
    (await button.count()) === 1 && (await button.getAttribute("aria-disabled")) !== "true" || readerNames(p), 15000);
  await button.dispatchEvent("click");
}

// The page reloaded on a store that holds `lines` ("record\tproperty\tvalue", one a line).
async function withStored(p, lines) {
  await p.read(`localStorage.setItem("redoxquest.progress", ${JSON.stringify("redoxquest-progress 1\n" + lines)})`);
  await p.page.reload();
  await started(p.read);
}

// Content-Security-Policy violations as the page reports them, from before its own script runs.
const cspWatch = `window.__csp = [];
  document.addEventListener("securitypolicyviolation", (e) => window.__csp.push(e.violatedDirective + " " + e.blockedURI));`;

// Every rule of axe-core (WCAG 2.0 to 2.2 A and AA, and its best practices) on the page as it is.
async function axe(t, p, what) {
  const results = await new AxeBuilder({ page: p.page }).analyze();
  const found = results.violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
  assert.deepEqual(found, [], `axe on ${what}`);
  t.diagnostic(`axe ${results.testEngine.version} on ${what}: no violation, ${results.passes.length} rules passed, ` +
               `${results.incomplete.length} to review (${results.incomplete.map((r) => r.id).join(", ") || "none"}), ` +
               `${results.inapplicable.length} not applicable`);
}

test("the Volta cell plays to its end by the screen reader's buttons alone, with the default options", async () => {
  const p = await openGame(server, landscape, "volta");
  try {
    for (const name of ["Physical chemistry", "Skip", "Electrochemistry", "Level 2: Volta cell", "The Volta cell", "Skip"])
      await activate(p, name);
    const heading = p.page.getByRole("heading", { level: 1 });
    await until("the screen's title as its heading", async () => (await heading.textContent()) === "Level 2 \u00B7 The Volta cell");
    await activate(p, "Start");
    // Each step's instruction is in the reader's tree, and said as the step comes.
    const step = (title) => p.page.locator("#reader p").filter({ hasText: title + ": " });
    await until("the copper plate's step", async () => (await step("The copper plate").count()) === 1);
    await until("its instruction said", async () => (await said(p)).includes("The copper plate: Drag the copper plate"));
    await activate(p, "Copper plate");
    assert.equal(await p.page.getByRole("button", { name: "Copper plate", pressed: true }).count(), 1, "the plate held");
    await activate(p, "Copper side of the cell");
    await until("the zinc plate's step said after the placement", async () => (await said(p)).includes("The zinc plate: "));
    await activate(p, "Zinc plate");
    await activate(p, "Zinc side of the cell");
    await activate(p, "Next");  // after the bubbles and the first star
    await activate(p, "Next");
    await until("the board's step", async () => (await step("Label the cell").count()) === 1);
    for (const [label, place] of [["Oxidation", "Zinc side: reaction"], ["Cathode (+)", "Copper side: electrode"],
                                  ["Reduction", "Copper side: reaction"], ["Anode (\u2212)", "Zinc side: electrode"]]) {
      await activate(p, label);
      await activate(p, place);
    }
    await until("the experiment closed on the level 2 menu", async () =>
      (await node(p.read, volta)).visible === "0" && (await node(p.read, "level2dataelectrochemistry.elcl2stage")).onscreen === "1");
    assert.equal((await node(p.read, "level2dataelectrochemistry.elcl2stage.Voltabutton.voltastare")).frame, "4", "three stars");
    assert.deepEqual(p.errors, []);
  } finally {
    await p.close();
  }
});

test("the hydrogen electrode plays to its end by the screen reader's buttons alone", async () => {
  const p = await openGame(server, landscape, "hydrogen");
  try {
    // Level 2's two records at three stars open levels 3 to 5.
    await withStored(p, "elcl1filltheblankstar1\tplayerName1111\telcl1filltheblankstar41\n" +
                        "elcl1filltheblankstar1w\tplayerName1111w\telcl1filltheblankstar41w\n");
    for (const name of ["Physical chemistry", "Skip", "Electrochemistry", "Level 4: Timed quiz",
                        "Standard hydrogen electrode", "Start"])
      await activate(p, name);
    const step = (title) => p.page.locator("#reader p").filter({ hasText: title + ": " });
    for (const [title, piece] of [["The acid", "Hydrochloric acid"], ["The electrode", "Platinum electrode"],
                                  ["The gas", "Hydrogen supply"]]) {
      await until(`the step "${title}"`, async () => (await step(title).count()) === 1);
      await until("its instruction said", async () => (await said(p)).includes(title + ": "));
      await activate(p, piece);
      await activate(p, "The left-hand stand");
    }
    await activate(p, "Next");
    // Each rung says where it stands on the scale, as a sighted student reads it.
    for (const [metal, reading, rung] of [["Zinc, Zn\u00B2\u207A(aq)", "\u22120.76", "\u22120.8"],
                                          ["Iron, Fe\u00B2\u207A(aq)", "\u22120.44", "\u22120.4"],
                                          ["Copper, Cu\u00B2\u207A(aq)", "+0.34", "+0.3"],
                                          ["Silver, Ag\u207A(aq)", "+0.80", "+0.8"]]) {
      await activate(p, metal);
      await activate(p, "The right-hand stand");
      await until("its reading said", async () => (await said(p)).includes(`reads ${reading}\u00a0V`) || said(p));
      const tag = metal.split(", ")[1].replace("(aq)", "").replace(/[\u00B2\u207A]+$/, "");
      await activate(p, `${metal.split(", ")[1].replace("(aq)", "")}/${tag}`);
      await activate(p, `Rung at about ${rung}\u00a0V`);
    }
    await activate(p, "Next");
    // Only the question's answers now: the rungs take no more drops.
    await until("the first question's answers alone", async () => {
      const names = await readerNames(p);
      return (names.includes("Answer: Zinc") && !names.some((n) => n.startsWith("Rung"))) || names;
    });
    for (const answer of ["Zinc", "Zinc and silver", "From zinc to platinum"]) await activate(p, "Answer: " + answer);
    const she = "level4dataelectrochemistry.elcl4hydrogenqiz";
    await until("closed on the level 4 menu", async () => (await node(p.read, she)).visible === "0");
    assert.equal((await node(p.read, "level4dataelectrochemistry.elcl4stage.elcl4Standardhydrogenelectrode.elcl4hydrogenstar")).frame,
                 "4", "three stars");
    assert.deepEqual(p.errors, []);
  } finally {
    await p.close();
  }
});

test("with keyboard play the page's focus follows the ring through a level 1 question", async () => {
  const p = await openGame(server, landscape, "ring");
  try {
    await withStored(p, "a11y\tkeyboard\t1\n");
    for (const name of ["Physical chemistry", "Skip", "Electrochemistry", "Level 1: Redox basics", "Choose the answer"])
      await activate(p, name);
    const quiz = "levelsdataelectrochemistry.elctrol1Choosethecorrectanswer";
    await until("the quiz on screen", async () => (await node(p.read, quiz)).onscreen === "1");
    await sleep(500);
    const ringOn = async () => {
      for (const line of await p.read("rqTest.controls()")) {
        const path = line.split(" ")[0];
        if ((await node(p.read, path)).line.includes("focused=1")) return path;
      }
      return null;
    };
    const focusedKey = () => p.read(`document.activeElement.closest("#reader") ? document.activeElement.dataset.key : null`);
    const seen = [];
    for (let i = 0; i < 4; ++i) {
      await p.page.keyboard.press("Tab");
      await until("the page's focus on the ring's button", async () => {
        const ring = await ringOn();
        return (ring !== null && ring === (await focusedKey())) || [ring, await focusedKey()];
      });
      seen.push(await focusedKey());
      if (seen.at(-1) === quiz + ".correct") break;
    }
    assert.equal(seen.at(-1), quiz + ".correct", `the ring went ${seen.join(", ")}`);
    assert.match(await p.read("document.activeElement.textContent"), /^Answer: /);
    const before = await said(p);
    await p.page.keyboard.press("Enter");
    await until("the answer taken", async () => (await said(p)) !== before && (await said(p)).includes("Correct") || said(p));
    await until("question 2", async () => (await node(p.read, "quiznumstar.quizNum10")).frame === "3");
    assert.deepEqual(p.errors, []);
  } finally {
    await p.close();
  }
});

test("axe-core finds nothing on the main menu, a question, the options card and the Volta screen", async (t) => {
  const p = await openGame(server, landscape, "axe");
  try {
    await sleep(1500);  // the menu's opening
    await axe(t, p, "the main menu");
    await activate(p, "Options");
    await until("the options card", async () => (await node(p.read, "Chemistrybarnch.optionscard")).onscreen === "1");
    await axe(t, p, "the options card");
    await activate(p, "Close options");
    for (const name of ["Physical chemistry", "Skip", "Electrochemistry", "Level 1: Redox basics", "Choose the answer"])
      await activate(p, name);
    await until("a question", async () => (await p.read(`document.querySelectorAll("#reader button").length`)) >= 4);
    await sleep(500);
    await axe(t, p, "a question");
    await p.page.goto(server.url + "?test");
    await started(p.read);
    for (const name of ["Physical chemistry", "Skip", "Electrochemistry", "Level 2: Volta cell", "The Volta cell", "Skip", "Start"])
      await activate(p, name);
    await until("the copper plate's step", async () => (await readerNames(p)).includes("Copper plate"));
    await axe(t, p, "the Volta screen");
  } finally {
    await p.close();
  }
});

test("the page's Content-Security-Policy holds, and nothing the game does breaks it", async () => {
  const p = await phone(landscape, "csp");
  try {
    await p.page.addInitScript(cspWatch);
    const logged = [];
    p.page.on("console", (m) => { if (/Content[- ]Security[- ]Policy/i.test(m.text())) logged.push(m.text()); });
    await p.page.goto(server.url + "?test");
    p.read = await reader(p.page);
    await started(p.read);
    const policy = await p.read(`document.querySelector('meta[http-equiv="Content-Security-Policy"]').content`);
    assert.match(policy, /default-src 'self'; script-src 'self' 'wasm-unsafe-eval'/);
    // A tap sets the sounds going; a quiz answered draws, speaks and stores.
    for (const path of ["Chemistrybarnch.Physicalchemistryentry", "PhysicalChemistryintro.skipintro",
                        "Chemistrybarnch.Physicalchemistryb.Electrochemistry", "LevelsElectrochemistry.level1entry",
                        "levelsdataelectrochemistry.levelstage.Multiplechoiceelcl1but",
                        "levelsdataelectrochemistry.elctrol1Choosethecorrectanswer.correct"]) {
      await until(`${path} reached`, async () => (await p.read("rqTest.controls()")).some((l) => l.startsWith(path + " ") && l.endsWith(" reached")));
      await tapControl(p.page, p.read, path);
    }
    await until("the sounds made", async () => (await p.read("rqTest.sounds()")).includes("music"), 20000);
    await sleep(500);
    assert.deepEqual(await p.read("window.__csp"), []);
    assert.deepEqual(logged, []);
    // The watch sees what the policy refuses: script written into the page.
    await p.read(`(() => { const s = document.createElement("script"); s.textContent = "window.__ran = 1"; document.body.appendChild(s); })()`);
    await until("an inline script refused", async () => (await p.read("window.__csp")).some((v) => v.startsWith("script-src")));
    assert.equal(await p.read("window.__ran === undefined"), true);
  } finally {
    await p.close();
  }
});

test("zoom is allowed, and a finger taken by a pinch neither taps nor drops", async () => {
  const p = await openGame(server, landscape, "zoom");
  try {
    const viewport = await p.read(`document.querySelector('meta[name="viewport"]').content`);
    assert.doesNotMatch(viewport, /maximum-scale|user-scalable/);
    assert.equal(await p.read(`getComputedStyle(document.getElementById("game")).touchAction`), "pinch-zoom");
    for (const name of ["Physical chemistry", "Skip", "Electrochemistry", "Level 2: Volta cell", "The Volta cell", "Skip", "Start"])
      await activate(p, name);
    await until("the copper plate's step", async () => (await readerNames(p)).includes("Copper plate"));
    const plate = await node(p.read, volta + ".cudrage");
    await dragByTouch(p.page, p.read, volta + ".cudrage", volta + ".cudragebox", "touchCancel");
    await sleep(300);
    const after = await node(p.read, volta + ".cudrage");
    assert.equal([after.x, after.y].join(), [plate.x, plate.y].join(), "the plate went home");
    assert.equal((await node(p.read, volta)).frame, "2", "and was not placed");
    assert.doesNotMatch(await said(p), /Wrong|Correct/);
    // The finger still plays: a tap on the plate by touch drops it where it lies, as before.
    await tapControl(p.page, p.read, volta + ".cudrage");
    await until("a tap's miss heard", async () => (await said(p)).includes("Wrong") || said(p));
    assert.deepEqual(p.errors, []);
  } finally {
    await p.close();
  }
});

test("the install icons are there, and the browser is asked to keep the progress once there is some", async () => {
  const p = await phone(landscape, "keep");
  try {
    // Counts the asks, and whether progress was stored when each came.
    await p.page.addInitScript(`window.__persist = [];
      const ask = navigator.storage.persist.bind(navigator.storage);
      navigator.storage.persist = () => { window.__persist.push(localStorage.getItem("redoxquest.progress") !== null); return ask(); };`);
    await p.page.goto(server.url + "?test");
    p.read = await reader(p.page);
    await started(p.read);
    await until("asked once, after progress was stored", async () => {
      const asks = await p.read("window.__persist");
      return (asks.length === 1 && asks[0] === true) || asks;
    });
    await until("its answer kept", async () => ["0", "1"].includes(await p.read(`localStorage.getItem("redoxquest.persisted")`)));

    const manifest = await p.read(`fetch("manifest.webmanifest").then((r) => r.json())`);
    const sizes = (purpose) => manifest.icons.filter((i) => i.type === "image/png" && i.purpose === purpose).map((i) => i.sizes);
    assert.deepEqual(sizes("any"), ["192x192", "512x512"]);
    assert.deepEqual(sizes("maskable"), ["512x512"]);
    const apple = await p.read(`document.querySelector('link[rel="apple-touch-icon"]').href`);
    for (const [src, size] of [...manifest.icons.filter((i) => i.type === "image/png").map((i) => [i.src, Number(i.sizes.split("x")[0])]),
                               [apple, 180]]) {
      const drawn = await p.read(`new Promise((ok) => { const i = new Image(); i.onload = () => ok([i.naturalWidth, i.naturalHeight]);
        i.onerror = () => ok(null); i.src = ${JSON.stringify(src)}; })`);
      assert.deepEqual(drawn, [size, size], src);
    }
  } finally {
    await p.close();
  }
});
