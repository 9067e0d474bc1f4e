// Renders the web build's install icons from its own art, in Debian's chromium through
// playwright-core (src/platform/web's npm packages): icon.svg at 192, 512 and 180 (the
// apple-touch-icon) and icon-maskable.svg at 512. The PNGs are kept in the site's folder, so that a
// build needs no renderer; run this again when the art changes:
//   node tools/web_icons/render_icons.mjs
import { execFileSync } from "node:child_process";
import { createRequire } from "node:module";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const root = join(dirname(fileURLToPath(import.meta.url)), "../..");
const site = join(root, "src/platform/web/site");
const { chromium } = createRequire(join(root, "src/platform/web/package.json"))("playwright-core");

const icons = [
  ["icon.svg", 192, "icon-192.png"],
  ["icon.svg", 512, "icon-512.png"],
  ["icon.svg", 180, "apple-touch-icon.png"],
  ["icon-maskable.svg", 512, "icon-maskable-512.png"],
];

const browser = await chromium.launch({ executablePath: process.env.RQ_CHROMIUM || execFileSync("sh", ["-c", "command -v chromium"]).toString().trim(), headless: true });
try {
  for (const [svg, size, png] of icons) {
    const page = await browser.newPage({ viewport: { width: size, height: size }, deviceScaleFactor: 1 });
    const art = readFileSync(join(site, svg), "utf8");
    await page.setContent(`<style>html,body{margin:0}svg{display:block;width:${size}px;height:${size}px}</style>${art}`);
    await page.screenshot({ path: join(site, png), clip: { x: 0, y: 0, width: size, height: size } });
    await page.close();
    console.log(`${png}: ${svg} at ${size}x${size}`);
  }
} finally {
  await browser.close();
}
