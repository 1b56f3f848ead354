// SPDX-License-Identifier: GPL-3.0-or-later
// The page's goals, measured in Debian's chromium (headless, from file://):
//   page ≤ 1.5 MB; opening → first chart ≤ 1 s;
//   form submitted → chart ≤ 150 ms; key → other chart ≤ 16 ms.
// Prints each figure with its goal; exits 1 when one is missed.
//   node bench/web/measure-page.mjs build-web/Mondparallaxe.html
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";
import { pathToFileURL } from "node:url";

const require = createRequire(path.resolve("web/package.json"));
const { chromium } = require("playwright-core");

const page = path.resolve(process.argv[2] ?? "build-web/Mondparallaxe.html");
const Runs = 20;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const browser = await chromium.launch({
  executablePath: "/usr/bin/chromium",
  args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking",
         "--disable-component-update", "--disable-sync"],
});
const results = [];
try {
  const opens = [];
  let p;
  for (let k = 0; k < 5; k++) {
    const context = await browser.newContext({ viewport: { width: 1920, height: 1080 } });
    p = await context.newPage();
    await p.goto(pathToFileURL(page).href);
    await p.waitForFunction(() => document.documentElement.dataset.bereit === "ja");
    opens.push(await p.evaluate(() => performance.getEntriesByName("mond-erstes-diagramm")[0].startTime));
    if (k < 4) await context.close();
  }
  const submit = await p.evaluate((runs) => {
    const times = [];
    for (let k = 0; k < runs; k++) {
      document.getElementById("aendern").click();
      const t0 = performance.now();
      document.getElementById("berechnen").click();   // checks, studies, lays out, paints
      times.push(performance.now() - t0);
    }
    return times;
  }, Runs);
  const keys = await p.evaluate((runs) => {
    const times = [];
    for (let k = 0; k < runs; k++) {
      const t0 = performance.now();
      window.dispatchEvent(new KeyboardEvent("keydown", { key: "x" }));
      times.push(performance.now() - t0);
    }
    return times;
  }, Runs);
  results.push(["Seite (Bytes)", fs.statSync(page).size, 1.5e6]);
  results.push(["Öffnen bis erstes Diagramm (ms, Median aus 5)", median(opens), 1000]);
  results.push([`Formular bis Diagramm (ms, Median aus ${Runs})`, median(submit), 150]);
  results.push(["Erste Taste nach dem Berechnen (ms, Liste neu)", keys[0], 16]);
  results.push([`Taste bis anderes Diagramm (ms, Median aus ${Runs})`, median(keys), 16]);
} finally {
  await browser.close();
}
let missed = 0;
for (const [what, value, goal] of results) {
  const ok = value <= goal;
  missed += ok ? 0 : 1;
  console.log(`${what}: ${Math.round(value * 10) / 10} (Ziel ≤ ${goal}) ${ok ? "erreicht" : "VERFEHLT"}`);
}
process.exit(missed ? 1 : 0);
