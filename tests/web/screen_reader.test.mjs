// The web build for screen readers and keyboards: the page's invisible buttons, found by their
// accessible names as a screen reader finds them, play the game; the live region tells how an
// answer went; Tab is the browser's until keyboard play is turned on, then the game's, and the
// page's focus follows the game's ring. The site
// runs in a phone's browser as in phone.test.mjs; screenshots go to RQ_WEB_SCRATCH/screens.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";

import { landscape, node, openGame, serve, sleep, until } from "./harness.mjs";

const screens = join(process.env.RQ_WEB_SCRATCH || "build/wasm-browser/bt", "screens");
mkdirSync(screens, { recursive: true });

let server;
before(async () => { server = await serve(); });
after(async () => { await server.close(); });

const open = (name) => openGame(server, landscape, name);

const said = (p) => p.read(`document.getElementById("said").textContent`);
const readerNames = (p) => p.read(`[...document.querySelectorAll("#reader button")].map((b) => b.textContent)`);

// A screen reader's way: the button by its name, focused and activated with Enter, or (`click`)
// by the click a screen reader's own activation sends, which keyboard play leaves alone.
async function activate(p, name, how = "Enter") {
  const button = p.page.getByRole("button", { name, exact: true });
  try {
    await button.waitFor({ timeout: 10000 });
  } catch (e) {
    assert.fail(`no button "${name}" among ${JSON.stringify(await readerNames(p))}`);
  }
  if (how === "click") await button.dispatchEvent("click");
  else await button.press("Enter");
}

test("the page's buttons walk from the main menu to a quiz answer, and the answer is announced", async () => {
  const p = await open("reader");
  try {
    assert.equal(await p.page.locator("#game").getAttribute("aria-hidden"), "true");
    for (const name of ["Physical chemistry", "Skip", "Electrochemistry", "Level 1: Redox basics", "Choose the answer"])
      await activate(p, name);
    const quiz = "levelsdataelectrochemistry.elctrol1Choosethecorrectanswer";
    await until("the quiz on screen", async () => (await node(p.read, quiz)).onscreen === "1");
    await until("question 1 announced", async () => (await said(p)).includes("Question 1 of 10") || said(p));

    // Three answers, each standing over its control on the canvas.
    const answers = p.page.getByRole("button", { name: /^Answer: / });
    await until("three answers", async () => (await answers.count()) === 3 || readerNames(p));
    const controls = await p.read("rqTest.controls()");
    for (const box of await answers.evaluateAll((bs) => bs.map((b) => {
      const r = b.getBoundingClientRect();
      return [r.x + r.width / 2, r.y + r.height / 2];
    }))) {
      const [x, y] = [box[0] / landscape.width * 1280, box[1] / landscape.height * 720];
      assert.ok(controls.some((l) => {
        const m = l.match(/^\S+\.(correct|wrong2?) bounds=([-\d.,]+) reached$/);
        if (!m) return false;
        const [bx, by, bw, bh] = m[2].split(",").map(Number);
        return x > bx && x < bx + bw && y > by && y < by + bh;
      }), `an answer button at ${x},${y} over no answer control:\n${controls.join("\n")}`);
    }

    // The buttons draw nothing: the screen over the answers is the same with them taken away.
    await sleep(1500);  // the screen's fades
    await p.read("document.activeElement.blur()");
    const box = await answers.evaluateAll((bs) => {
      const rs = bs.map((b) => b.getBoundingClientRect());
      const x = Math.min(...rs.map((r) => r.left)), y = Math.min(...rs.map((r) => r.top));
      return { x, y, width: Math.max(...rs.map((r) => r.right)) - x, height: Math.max(...rs.map((r) => r.bottom)) - y };
    });
    const shown = await p.page.screenshot({ clip: box });
    await p.read(`document.getElementById("reader").style.display = "none"`);
    const without = await p.page.screenshot({ clip: box });
    await p.read(`document.getElementById("reader").style.display = ""`);
    assert.ok(shown.equals(without), "the buttons show on the screen");
    await p.page.screenshot({ path: join(screens, "reader-quiz-844x390.png") });
    // While the screen's controls stay as they are, the page is left alone, ticks or not.
    await p.read(`(() => { window.readerChanges = 0;
      new MutationObserver((m) => { window.readerChanges += m.length; })
        .observe(document.getElementById("reader"), { subtree: true, childList: true, attributes: true, characterData: true }); })()`);
    const tick = await p.read("rqTest.tick()");
    await sleep(1000);
    assert.ok((await p.read("rqTest.tick()")) - tick >= 20);
    assert.equal(await p.read("window.readerChanges"), 0);

    const before = await said(p);
    await answers.first().press("Enter");
    await until("the answer announced", async () => {
      const now = await said(p);
      // "Wrong" is followed by the answer's misconception line.
      return (now !== before && /(Correct$|Wrong)/.test(now)) || now;
    });
    assert.deepEqual(p.errors, []);
  } finally {
    await p.close();
  }
});

test("Tab walks the buttons until keyboard play is on; then Tab and Enter play the game", async () => {
  const p = await open("keys");
  try {
    await sleep(1500);  // the menu's opening, after which its icons answer
    await p.page.keyboard.press("Tab");
    const first = await p.read(`document.activeElement.closest("#reader") ? document.activeElement.textContent : ""`);
    assert.equal(first, (await readerNames(p))[0]);
    assert.equal(first, "Show the branches again");

    await activate(p, "Options");
    await activate(p, "Keyboard play: off");
    await activate(p, "Close options", "click");
    await until("the card closed", async () => (await node(p.read, "Chemistrybarnch.optionscard")).visible === "0");
    const header = "Chemistrybarnch.Chemistrybranchesb";
    await p.page.keyboard.press("Tab");
    await until("the game's focus on the first control", async () => (await node(p.read, header)).line.includes("focused=1") || (await node(p.read, header)).line);
    // The page's focus follows the ring, onto its button, so a screen reader says where it is.
    await until("the page's focus on the ring's button", async () =>
      (await p.read(`document.activeElement.dataset.key || ""`)) === header || p.read(`document.activeElement.outerHTML`));
    await p.page.screenshot({ path: join(screens, "reader-keys-844x390.png") });
    // Enter on the focused header replays the list's arrival.
    await p.page.keyboard.press("Enter");
    await until("the list coming in again", async () => Number((await node(p.read, "Chemistrybarnch")).frame) < 34 || (await node(p.read, "Chemistrybarnch")).line);
    assert.deepEqual(p.errors, []);
  } finally {
    await p.close();
  }
});
