// SPDX-License-Identifier: GPL-3.0-or-later
// The page's goals, measured in each of the three engines (web/test/engines.mjs,
// from file://):
//   page ≤ 1.5 MB;
//   opening → first chart ≤ 400 ms (median of 5): the page is ready with the
//     form filled in, and "Berechnen" at once shows the chart;
//   form submitted → chart ≤ 100 ms; key → other chart ≤ 16 ms;
//   a class of 40 files → class chart and table ≤ 2 s (median of 3).
// Prints each figure with its goal; exits 1 when one is missed.
//   node bench/web/measure-page.mjs build-web/Mondparallaxe.html
//   MOND_ENGINES=firefox node bench/web/measure-page.mjs ...   (one engine)
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { EngineNames, launch } from "../../web/test/engines.mjs";

const page = path.resolve(process.argv[2] ?? "build-web/Mondparallaxe.html");
const Runs = 20;
const Opens = 5;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "mond-bench-"));

// In the page: "Berechnen" pressed, studied, laid out and painted, in ms.
function submitTimes(runs) {
  const times = [];
  for (let k = 0; k < runs; k++) {
    if (document.getElementById("eingabe").hidden) document.getElementById("aendern").click();
    const t0 = performance.now();
    document.getElementById("berechnen").click();   // checks, studies, lays out, paints
    times.push(performance.now() - t0);
  }
  return times;
}
function keyTimes(runs) {
  const times = [];
  const canvas = document.getElementById("flaeche");
  for (let k = 0; k < runs; k++) {
    const t0 = performance.now();
    canvas.dispatchEvent(new KeyboardEvent("keydown", { key: "x", bubbles: true }));
    times.push(performance.now() - t0);
  }
  return times;
}

// In the page: 40 measurement files of one night from 40 sites, handed
// over as the file input hands them, read, studied together, the class
// chart laid out and painted and the table filled, in ms.
const ClassFiles = 40;
const ClassRuns = 3;
async function classTimes([sample, files, runs]) {
  const times = [];
  for (let k = 0; k < runs; k++) {
    const chosen = [];
    for (let i = 0; i < files; i++) {
      const site = `${(45 + i * 0.25).toFixed(2)};${(5 + i * 0.3).toFixed(2)}`;
      chosen.push(new File([sample.replace("48.93;8.95", site)], `schueler${i + 1}.csv`, { type: "text/csv" }));
    }
    const t0 = performance.now();
    await window.MondKlasse.files(chosen);
    times.push(performance.now() - t0);
  }
  return times;
}
const Sample = fs.readFileSync(new URL("../../data/MesswerteMondparallaxe.csv", import.meta.url), "utf8");

const results = [["Seite (Bytes)", fs.statSync(page).size, 1.5e6]];
try {
  for (const name of EngineNames) {
    const engine = await launch(name, scratch);
    try {
      const opens = [];
      // where the time of opening goes; up to the page's first script it is
      // the browser's own (a new tab, the file read), the same for any page
      const steps = { script: [], runtime: [], ready: [], first: [] };
      let p;
      for (let k = 0; k < Opens; k++) {
        p = await engine.newPage({ width: 1366, height: 768 });
        await p.open(page);
        const [script, runtime, ready] = await p.evaluate(() => ["mond-skript", "mond-laufzeit", "mond-bereit"]
          .map((m) => performance.getEntriesByName(m)[0].startTime));
        const [first] = await p.evaluate(submitTimes, 1);
        opens.push(ready + first);
        steps.script.push(script);
        steps.runtime.push(runtime);
        steps.ready.push(ready);
        steps.first.push(first);
        if (k < Opens - 1) await p.close();
      }
      console.log(`${name}: erstes Skript der Seite ${Math.round(median(steps.script))} ms, WebAssembly bereit ${Math.round(median(steps.runtime))} ms, Formular bereit ` +
                  `${Math.round(median(steps.ready))} ms, erstes Berechnen ${Math.round(median(steps.first))} ms ` +
                  `(Mediane aus ${Opens})`);
      const submit = await p.evaluate(submitTimes, Runs);
      const keys = await p.evaluate(keyTimes, Runs);
      results.push([`${name}: Öffnen bis erstes Diagramm (ms, Median aus ${Opens})`, median(opens), 400]);
      results.push([`${name}: Formular bis Diagramm (ms, Median aus ${Runs})`, median(submit), 100]);
      results.push([`${name}: Taste bis anderes Diagramm (ms, Median aus ${Runs})`, median(keys), 16]);
      const klasse = await p.evaluate(classTimes, [Sample, ClassFiles, ClassRuns]);
      results.push([`${name}: Klasse mit ${ClassFiles} Dateien (ms, Median aus ${ClassRuns})`, median(klasse), 2000]);
      await p.close();
    } finally {
      await engine.close();
    }
  }
} finally {
  // A browser may still be writing its cache as it ends: tried again.
  fs.rmSync(scratch, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
}
let missed = 0;
for (const [what, value, goal] of results) {
  const ok = value <= goal;
  missed += ok ? 0 : 1;
  console.log(`${what}: ${Math.round(value * 10) / 10} (Ziel ≤ ${goal}) ${ok ? "erreicht" : "VERFEHLT"}`);
}
process.exit(missed ? 1 : 0);
