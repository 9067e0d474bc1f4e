// Calmer motion on the web starts from the page's prefers-reduced-motion while the option has no
// stored value; a stored value wins.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";

import { landscape, phone, reader, serve, started } from "./harness.mjs";

let server;
before(async () => { server = await serve(); });
after(async () => { await server.close(); });

// The progress store's value in local storage with the one option stored (web_store.h).
const storedOption = (value) => `redoxquest-progress 1\na11y\treducedMotion\t${value}\n`;

test("prefers-reduced-motion turns calmer motion on unless a value is stored", async () => {
  const cases = [
    { media: "reduce", stored: null, on: true },
    { media: "no-preference", stored: null, on: false },
    { media: "reduce", stored: "0", on: false },
    { media: "no-preference", stored: "1", on: true },
  ];
  for (const c of cases) {
    const p = await phone(landscape, "motion");
    try {
      await p.page.emulateMedia({ reducedMotion: c.media });
      if (c.stored !== null)
        await p.page.addInitScript((v) => localStorage.setItem("redoxquest.progress", v), storedOption(c.stored));
      await p.page.goto(server.url + "?test");
      const read = await reader(p.page);
      await started(read);
      assert.equal(await read("rqTest.reducedMotion()"), c.on, JSON.stringify(c));
    } finally {
      await p.close();
    }
  }
});
