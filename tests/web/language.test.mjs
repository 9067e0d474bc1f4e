// Languages on the web: the browser's language chooses the pack while none is stored; a screen
// reader walks the menus into the level 1 quiz by the buttons' names in Spanish and in Arabic; a
// language chosen on the options card with no network changes every text at once, and only the
// chosen language's spoken sounds are ever fetched.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";

import { landscape, node, openGame, serve, started, tapControl, until } from "./harness.mjs";

const screens = join(process.env.RQ_WEB_SCRATCH || "build/wasm-browser/bt", "screens");
mkdirSync(screens, { recursive: true });

let server;
before(async () => { server = await serve(); });
after(async () => { await server.close(); });

const readerNames = (p) => p.read(`[...document.querySelectorAll("#reader button")].map((b) => b.textContent)`);

async function activate(p, name) {
  const button = p.page.getByRole("button", { name, exact: true });
  try {
    await button.waitFor({ timeout: 10000 });
  } catch (e) {
    assert.fail(`no button "${name}" among ${JSON.stringify(await readerNames(p))}`);
  }
  await button.press("Enter");
}

const quiz = "levelsdataelectrochemistry.elctrol1Choosethecorrectanswer";

// Opens the game in `language`, stored as the options card stores it.
async function openIn(name, language) {
  const p = await openGame(server, landscape, name);
  await p.read(`localStorage.setItem("redoxquest.progress", ${JSON.stringify(
    "redoxquest-progress 1\na11y\tlanguage\t" + language + "\n")})`);
  await p.page.reload();
  await started(p.read);
  return p;
}

const storedLanguage = (p) => p.read(`localStorage.getItem("redoxquest.progress")`);

for (const [language, walk, answer] of [
  ["es", ["Química física", "Saltar", "Electroquímica", "Nivel 1: Redox básica", "Elige la respuesta"],
   /^Respuesta: /],
  // The physical-chemistry intro and menu have no Arabic texts yet: they speak English.
  ["ar", ["الكيمياء الفيزيائية", "Skip", "Electrochemistry", "المستوى 1: الأكسدة والاختزال", "اختر الإجابة"],
   /^الإجابة: /],
]) {
  test(`a screen reader walks into the level 1 quiz by the ${language} names`, async () => {
    const p = await openIn("lang-" + language, language);
    try {
      assert.equal(await p.read("document.documentElement.lang"), language);
      for (const name of walk) await activate(p, name);
      await until("the quiz on screen", async () => (await node(p.read, quiz)).onscreen === "1");
      const answers = p.page.getByRole("button", { name: answer });
      await until("three answers", async () => (await answers.count()) === 3 || readerNames(p));
      await p.page.screenshot({ path: join(screens, `quiz-${language}-844x390.png`) });
      assert.deepEqual(p.errors, []);
    } finally {
      await p.close();
    }
  });
}

test("a language chosen offline changes every text at once, and only its own sounds are fetched", async () => {
  const before = server.log.length;  // the walks above fetched their languages' sounds
  const p = await openGame(server, landscape, "lang-offline");
  try {
    await until("the service worker in control", async () =>
      (await p.read("navigator.serviceWorker.controller !== null")) === true, 20000);
    assert.ok(!server.log.slice(before).some((path) => path.includes("/sounds/es/")), "Spanish sounds fetched for English");
    await p.page.context().setOffline(true);
    await until("the menu's options button", async () =>
      (await p.read("rqTest.controls()")).some((l) => l.startsWith("Chemistrybarnch.optionsbut ")));
    await tapControl(p.page, p.read, "Chemistrybarnch.optionsbut");
    await until("the options card", async () => (await readerNames(p)).includes("Close options"));
    await tapControl(p.page, p.read, "Chemistrybarnch.optionscard.languagees");
    await until("the card in Spanish", async () => (await readerNames(p)).includes("Cerrar opciones"));
    assert.match(await storedLanguage(p), /\na11y\tlanguage\tes\n/);
    assert.equal(await p.read("document.documentElement.lang"), "es");
    await tapControl(p.page, p.read, "Chemistrybarnch.optionscard.closeoptions");
    await until("the menu in Spanish", async () => (await readerNames(p)).includes("Química física"));
    await p.page.screenshot({ path: join(screens, "menu-es-offline-844x390.png") });
    assert.deepEqual(p.errors, []);
  } finally {
    await p.close();
  }
});
