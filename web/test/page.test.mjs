// SPDX-License-Identifier: GPL-3.0-or-later
// The one-file page in Debian's chromium, opened from file:// with every
// address outside the file refused. Expected lists and tables come from the
// native build of the same C++ (80-bit long double), run as
// mond_web_reference; the page computes with WebAssembly's 128-bit quad.
//   MOND_PAGE=.../Mondparallaxe.html MOND_REFERENCE=.../mond_web_reference \
//   MOND_SAMPLE=.../MesswerteMondparallaxe.csv node --test web/test/
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { chromium } from "playwright-core";

const PagePath = process.env.MOND_PAGE;
const Reference = process.env.MOND_REFERENCE;
const Sample = process.env.MOND_SAMPLE;
const Viewport = { width: 1280, height: 800 };

// Positions differ between the 80-bit and the quad build by about 3e-11 rad:
// a point of a chart may round to its neighbour, a table number may differ
// in its sixth decimal by one unit.
const PointTolerance = 1;
const TableTolerance = 1e-6;

let browser;
let context;
let page;
const outside = [];   // every request for something other than the file itself
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "mond-page-"));

function reference(args) {
  return execFileSync(Reference, args, { encoding: "utf8", maxBuffer: 64 << 20 });
}

async function open(p) {
  await p.goto(pathToFileURL(PagePath).href);
  await p.waitForFunction(() => document.documentElement.dataset.bereit === "ja",
                          null, { timeout: 60000 });
}

before(async () => {
  assert.ok(PagePath && fs.existsSync(PagePath), "MOND_PAGE names the built page");
  assert.ok(Reference && fs.existsSync(Reference), "MOND_REFERENCE names the native reference");
  browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
  context = await browser.newContext({ viewport: Viewport, acceptDownloads: true,
                                       deviceScaleFactor: 1 });
  await context.setOffline(true);
  await context.route("**/*", (route) => {
    const url = route.request().url();
    if (url === pathToFileURL(PagePath).href || url.startsWith("data:") || url.startsWith("blob:"))
      return route.continue();
    outside.push(url);
    return route.abort();
  });
  page = await context.newPage();
  page.on("request", (r) => {
    const url = r.url();
    if (!url.startsWith("file:") && !url.startsWith("data:") && !url.startsWith("blob:"))
      outside.push(url);
  });
  await open(page);
});

after(async () => {
  await browser?.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

// Two drawing lists item by item: kinds, texts, colours and sizes equal,
// points within PointTolerance, and not one item more or less (the axes
// place every tick from its index, the same in both precisions).
function near(a, b, where) {
  if (typeof a === "number" && typeof b === "number") {
    assert.ok(Math.abs(a - b) <= PointTolerance, `${where}: ${a} against ${b}`);
  } else if (Array.isArray(a) && Array.isArray(b)) {
    assert.equal(a.length, b.length, `${where}: length`);
    a.forEach((x, k) => near(x, b[k], `${where}[${k}]`));
  } else if (a && typeof a === "object" && b && typeof b === "object") {
    assert.deepEqual(Object.keys(a).sort(), Object.keys(b).sort(), `${where}: fields`);
    for (const key of Object.keys(a)) near(a[key], b[key], `${where}.${key}`);
  } else {
    assert.equal(a, b, where);
  }
}

function assertSameList(actual, expected, what) {
  assert.equal(actual.width, expected.width, `${what}: width`);
  assert.equal(actual.height, expected.height, `${what}: height`);
  assert.deepEqual(actual.cell, expected.cell, `${what}: text cell`);
  const a = actual.items;
  const e = expected.items;
  for (let i = 0; i < Math.min(a.length, e.length); i++) near(a[i], e[i], `${what} item ${i} (${a[i].kind})`);
  assert.equal(a.length, e.length, `${what}: items`);
}

// Two tables cell by cell: texts equal, numbers (decimal comma) within TableTolerance.
function assertSameTable(actual, expected, what) {
  assert.ok(actual.startsWith("\uFEFF"), `${what}: byte order mark`);
  const rows = (t) => t.split("\r\n");
  const a = rows(actual);
  const e = rows(expected);
  assert.equal(a.length, e.length, `${what}: rows`);
  let differing = 0;
  a.forEach((row, r) => {
    const ca = row.split(";");
    const ce = e[r].split(";");
    assert.equal(ca.length, ce.length, `${what} row ${r}: cells`);
    ca.forEach((cell, c) => {
      if (cell === ce[c]) return;
      const x = Number(cell.replace(",", "."));
      const y = Number(ce[c].replace(",", "."));
      assert.ok(/^-?\d+,\d{6}$/.test(cell) && Number.isFinite(x) && Math.abs(x - y) <= TableTolerance + 1e-12,
                `${what} row ${r} cell ${c}: ${cell} against ${ce[c]}`);
      differing++;
    });
  });
  return differing;
}

async function frameOf(which) {
  return JSON.parse(await page.evaluate((w) => window.Mondparallaxe.scene(w), which));
}

function referenceScene(which, list, extra = []) {
  return JSON.parse(reference(["scene", which, String(list.width), String(list.height),
                               String(list.cell.width), String(list.cell.height),
                               String(list.cell.points), String(list.cell.advanceMilli), ...extra]));
}

async function inkedPixels() {
  return page.evaluate(() => {
    const c = document.getElementById("flaeche");
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let n = 0;
    for (let k = 0; k < d.length; k += 4) if (d[k] < 200 || d[k + 1] < 200 || d[k + 2] < 200) n++;
    return n;
  });
}

async function showForm() {
  if (await page.isVisible("#diagramme")) await page.click("#aendern");
  await page.waitForSelector("#eingabe", { state: "visible" });
}

async function showCharts() {
  if (await page.isVisible("#eingabe")) await page.click("#berechnen");
  await page.waitForSelector("#diagramme", { state: "visible" });
}

test("the default observation's chart appears, and its list is the native one", async () => {
  await showCharts();
  assert.equal(await page.evaluate(() => window.Mondparallaxe.shown()), "mond");
  assert.ok(await inkedPixels() > 2000, "the canvas shows a chart");
  for (const which of ["mond", "effekt"]) {
    const list = await frameOf(which);
    assertSameList(list, referenceScene(which, list), which);
  }
});

test("the canvas has the device's pixels", async () => {
  const sharp = await browser.newContext({ viewport: Viewport, deviceScaleFactor: 2 });
  await sharp.route("**/*", (route) => (route.request().url().startsWith("file:") ||
                                        route.request().url().startsWith("data:")
                                          ? route.continue() : route.abort()));
  const p = await sharp.newPage();
  await open(p);
  const size = await p.evaluate(() => {
    const c = document.getElementById("flaeche");
    return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight };
  });
  assert.equal(size.w, size.cw * 2);
  assert.equal(size.h, size.ch * 2);
  await sharp.close();
});

test("keys and buttons switch the charts", async () => {
  await showCharts();
  const shown = () => page.evaluate(() => window.Mondparallaxe.shown());
  const steps = [
    { name: "a key", act: () => page.keyboard.press("x"), expect: "effekt" },
    { name: "another key", act: () => page.keyboard.press("Space"), expect: "mond" },
    { name: "the button", act: () => page.click("#anderes"), expect: "effekt" },
    { name: "the button again", act: () => page.click("#anderes"), expect: "mond" },
  ];
  for (const s of steps) {
    await s.act();
    assert.equal(await shown(), s.expect, s.name);
  }
  await page.keyboard.press("Escape");
  assert.ok(await page.isVisible("#eingabe"), "Esc shows the form");
  await page.click("#berechnen");
  assert.ok(await page.isVisible("#diagramme"));
  await page.click("#aendern");
  assert.ok(await page.isVisible("#eingabe"), "Eingabe ändern shows the form");
});

test("a date that does not exist is named beside its field", async () => {
  await showForm();
  // Calendar fact: April has 30 days; 2015 is no leap year.
  const cases = [
    { day: "31", month: "4", year: "2015", field: "#tag1-meldung", says: ["31.04.2015", "April hat 30 Tage"] },
    { day: "29", month: "2", year: "2015", field: "#tag1-meldung", says: ["29.02.2015"] },
    { day: "26", month: "13", year: "2015", field: "#monat1-meldung", says: ["„13“", "1 bis 12"] },
    { day: "26", month: "Dez", year: "2015", field: "#monat1-meldung", says: ["„Dez“"] },
  ];
  for (const c of cases) {
    await page.fill("#tag1", c.day);
    await page.fill("#monat1", c.month);
    await page.fill("#jahr1", c.year);
    await page.focus("#tag1");
    await page.focus("#breite");   // the day field is left
    await page.focus("#monat1");
    await page.focus("#breite");   // the month field is left
    const message = await page.textContent(c.field);
    assert.ok(message.length > 0, `${c.day}.${c.month}.${c.year}: a message beside the field`);
    for (const s of c.says) assert.ok(message.includes(s), `"${message}" names ${s}`);
  }
  await page.click("#berechnen");
  assert.ok(await page.isVisible("#eingabe"), "the form stays while a field is wrong");
  assert.ok((await page.textContent("#meldung")).includes("Anfang des Bezugsintervalls, Monat"),
            "the form's message names the field");
  // Mended: the message goes when the field is left again.
  await page.fill("#tag1", "26");
  await page.fill("#monat1", "12");
  await page.focus("#monat1");
  await page.focus("#breite");
  await page.focus("#tag1");
  await page.focus("#breite");
  assert.equal(await page.textContent("#tag1-meldung"), "");
  assert.equal(await page.textContent("#monat1-meldung"), "");
  await page.click("#berechnen");
  await page.waitForSelector("#diagramme", { state: "visible" });
});

test("a measurement file through the file input, as a spreadsheet writes it", async () => {
  // The sample file with decimal commas and other positions; the native
  // reader gives the expected lists and tables.
  const text = fs.readFileSync(Sample, "utf8")
    .replace("113.38;16.67", "113,5;16,5").replace("127.67;14.57", "127,8;14,4");
  const file = path.join(scratch, "Komma.csv");
  fs.writeFileSync(file, text);
  await showForm();
  await page.setInputFiles("#datei", file);
  await page.waitForSelector("#diagramme", { state: "visible" });
  const list = await frameOf("mond");
  assertSameList(list, referenceScene("mond", list, [file]), "mond from the file");
  const table = await page.evaluate(() => window.Mondparallaxe.table("Parallaxe-Effekt"));
  assertSameTable(table, reference(["table", "Parallaxe-Effekt", file]), "Parallaxe-Effekt from the file");
  await page.click("#aendern");
  assert.equal(await page.inputValue("#ra1"), "113,5", "the form shows the file's texts");
});

test("a refused file is named with its line", async () => {
  const file = path.join(scratch, "Falsch.csv");
  fs.writeFileSync(file, fs.readFileSync(Sample, "utf8").replace("26.12.2015", "31.04.2015"));
  await showForm();
  await page.setInputFiles("#datei", file);
  // The page reads the chosen file asynchronously: wait for its message.
  await page.waitForFunction(() => document.getElementById("meldung").textContent.includes("Zeile"));
  const message = await page.textContent("#meldung");
  assert.ok(message.includes("Zeile 6"), message);
  assert.ok(await page.isVisible("#eingabe"));
  // Five megabytes without a line end: refused, the page goes on.
  const huge = path.join(scratch, "Riesig.csv");
  fs.writeFileSync(huge, "x".repeat(5 << 20));
  await page.setInputFiles("#datei", huge);
  await page.waitForFunction((before) => {
    const now = document.getElementById("meldung").textContent;
    return now !== "" && now !== before;
  }, message);
  assert.ok(await page.isVisible("#eingabe"));
});

test("the downloaded tables are the desktop export's within one unit of the sixth decimal", async () => {
  await page.evaluate((t) => window.Mondparallaxe.study(t, {}), fs.readFileSync(Sample, "utf8"));
  await page.waitForSelector("#diagramme", { state: "visible" });
  const both = new Promise((resolve) => {
    const got = [];
    const onDownload = (d) => {
      got.push(d);
      if (got.length === 2) {
        page.off("download", onDownload);
        resolve(got);
      }
    };
    page.on("download", onDownload);
  });
  await page.click("#tabellen");
  const downloads = await both;
  assert.deepEqual(downloads.map((d) => d.suggestedFilename()).sort(),
                   ["Mondbahn.csv", "Parallaxe-Effekt.csv"]);
  let differing = 0;
  for (const d of downloads) {
    const name = d.suggestedFilename().replace(".csv", "");
    const bytes = fs.readFileSync(await d.path());
    assert.deepEqual([...bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf], `${name}: UTF-8 with BOM`);
    differing += assertSameTable(bytes.toString("utf8"), reference(["table", name, Sample]), name);
  }
  // The quad build rounds a handful of the 1,343 numbers the other way, not more.
  assert.ok(differing <= 20, `${differing} numbers differ in their sixth decimal`);
});

test("s saves the chart as PNG, m the observation as a measurement file that gives the same study", async () => {
  await showCharts();
  const png = page.waitForEvent("download");
  await page.keyboard.press("s");
  const picture = await png;
  assert.equal(picture.suggestedFilename(), "Mondbewegung.png");
  const head = fs.readFileSync(await picture.path()).subarray(0, 8);
  assert.deepEqual([...head], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

  const before = await page.evaluate(() => window.Mondparallaxe.table("Mondbahn"));
  const csv = page.waitForEvent("download");
  await page.keyboard.press("m");
  const saved = await csv;
  assert.equal(saved.suggestedFilename(), "MesswerteMondparallaxe.csv");
  const again = path.join(scratch, "Gespeichert.csv");
  fs.copyFileSync(await saved.path(), again);
  await page.click("#aendern");
  await page.setInputFiles("#datei", again);
  await page.waitForSelector("#diagramme", { state: "visible" });
  assert.equal(await page.evaluate(() => window.Mondparallaxe.table("Mondbahn")), before);
});

test("print: one worksheet page per chart, A4 landscape", async () => {
  await showCharts();
  await page.evaluate(() => window.dispatchEvent(new Event("beforeprint")));
  assert.equal(await page.locator("#druck .seite img").count(), 2);
  // A4 landscape is 297 mm by 210 mm.
  const sizes = await page.$$eval("#druck .seite img", (imgs) =>
    Promise.all(imgs.map((i) => i.decode().then(() => [i.naturalWidth, i.naturalHeight]))));
  for (const [w, h] of sizes) assert.ok(Math.abs(w / h - 297 / 210) < 0.01, `${w}x${h}`);
  await page.emulateMedia({ media: "print" });
  assert.ok(await page.isVisible("#druck .seite"));
  assert.ok(!(await page.isVisible("#diagramme")));
  await page.emulateMedia({ media: "screen" });
});

test("no request leaves the page", () => {
  assert.deepEqual(outside, []);
});
