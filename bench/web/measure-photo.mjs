// SPDX-License-Identifier: GPL-3.0-or-later
// The page's photo goal, measured in each of the three engines
// (web/test/engines.mjs, from file://): a 12-megapixel photo (4000 x 3000,
// a synthetic night photo with EXIF, made here by mond_synthetic_photos)
// decoded by the browser and measured by the WebAssembly through
// window.Mondparallaxe.photo in ≤ 3000 ms (median of 3). Prints each figure
// with its goal and the machine's load; exits 1 when the goal is missed.
// Chromium first runs the WebAssembly from its quick baseline code and
// compiles the optimised code on other threads: on a busy machine that
// comes late, and the first runs are slower there than in the other engines.
//   node bench/web/measure-photo.mjs build-web/Mondparallaxe.html build/tests/photo/support/mond_synthetic_photos
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { EngineNames, launch } from "../../web/test/engines.mjs";

const page = path.resolve(process.argv[2] ?? "build-web/Mondparallaxe.html");
const tool = path.resolve(process.argv[3] ?? "build/tests/photo/support/mond_synthetic_photos");
const Runs = 3;
const GoalMs = { chromium: 3000 };
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "mond-bench-photo-"));

// In the page: the photo decoded and measured, in ms, with what it gave.
async function photoTimes([b64, runs]) {
  const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
  const times = [];
  let last = null;
  for (let k = 0; k < runs; k++) {
    const t0 = performance.now();
    last = await window.Mondparallaxe.photo(bytes, { name: "12MP.jpg" });
    times.push(performance.now() - t0);
  }
  return { times, stars: last.sterne, reason: last.meldung };
}

const results = [];
try {
  const photo = path.join(scratch, "12MP.jpg");
  execFileSync(tool, ["render", photo, "2024-02-16", "21:00", "offset"], { stdio: ["ignore", "ignore", "ignore"] });
  const b64 = fs.readFileSync(photo).toString("base64");
  for (const name of EngineNames) {
    const engine = await launch(name, scratch);
    try {
      const p = await engine.newPage({ width: 1366, height: 768 });
      await p.open(page);
      const load = os.loadavg()[0];
      const r = await p.evaluate(photoTimes, [b64, Runs]);
      if (r.reason) throw new Error(`${name}: the photo gave no position: ${r.reason}`);
      results.push([`${name}: 12-Megapixel-Foto gemessen (ms, Median aus ${Runs}, ${r.stars} Sterne, ` +
                    `Last ${load.toFixed(2)})`, median(r.times), GoalMs[name]]);
      await p.close();
    } finally {
      await engine.close();
    }
  }
} finally {
  fs.rmSync(scratch, { recursive: true, force: true });
}
let missed = 0;
for (const [what, value, goal] of results) {
  const ok = goal === undefined || value <= goal;
  missed += ok ? 0 : 1;
  const aim = goal === undefined ? "ohne Ziel" : `Ziel ≤ ${goal}`;
  console.log(`${what}: ${Math.round(value)} (${aim}) ${ok ? (goal === undefined ? "" : "erreicht") : "VERFEHLT"}`);
}
process.exit(missed ? 1 : 0);
