// SPDX-License-Identifier: GPL-3.0-or-later
// The one-file page in the three engines a class meets (engines.mjs), each
// opening it from file:// with every address outside the file refused.
// Expected lists and tables come from the native build of the same C++
// (80-bit long double), run as mond_web_reference; the page computes with
// WebAssembly's 128-bit quad. Each engine runs the same tests; where an
// engine cannot be asked something, the test says so and why.
//   MOND_PAGE=.../Mondparallaxe.html MOND_REFERENCE=.../mond_web_reference \
//   MOND_SAMPLE=.../MesswerteMondparallaxe.csv [MOND_SCREENS=folder] node --test web/test/
import { describe, test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { EngineNames, launch } from "./engines.mjs";
import { assertNoAxeViolations } from "./axe.mjs";
import { PointTolerance, assertSameList as assertSameItems } from "./lists.mjs";

const PagePath = process.env.MOND_PAGE;
const Reference = process.env.MOND_REFERENCE;
const Sample = process.env.MOND_SAMPLE;
const Screens = process.env.MOND_SCREENS;
const Font = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const Viewport = { width: 1280, height: 800 };

// Positions differ between the 80-bit and the quad build by about 3e-11 rad:
// a point of a chart may round to its neighbour (PointTolerance), a table
// number may differ in its sixth decimal by one unit.
const TableTolerance = 1e-6;
// A finger's target (WCAG 2.5.5) and the least readable chart text on a phone.
const TargetPx = 44;
const LeastTextPx = 9;
// Phones and tablets upright and turned, and a small laptop.
const Devices = [
  { width: 360, height: 740 }, { width: 740, height: 360 }, { width: 768, height: 1024 },
  { width: 1024, height: 768 }, { width: 1366, height: 768 },
];

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "mond-page-"));
const listsByEngine = {};   // the default observation's lists, for the comparison across engines

function reference(args) {
  return execFileSync(Reference, args, { encoding: "utf8", maxBuffer: 64 << 20 });
}

// The chart font's ascender and descender in pixels at 10 points, read from
// the font file here (hhea table), not from the page.
function fontLinePx() {
  const b = fs.readFileSync(Font);
  const tables = {};
  for (let i = 0; i < b.readUInt16BE(4); i++) tables[b.toString("latin1", 12 + 16 * i, 16 + 16 * i)] = b.readUInt32BE(20 + 16 * i);
  const em = b.readUInt16BE(tables.head + 18);
  const px = 10 * 96 / 72;
  return { ascent: b.readInt16BE(tables.hhea + 4) * px / em, descent: -b.readInt16BE(tables.hhea + 6) * px / em };
}

// The lists of the page and the native build: their text cells too.
function assertSameList(actual, expected, what, tolerance = PointTolerance) {
  assert.deepEqual(actual.cell, expected.cell, `${what}: text cell`);
  assertSameItems(actual, expected, what, tolerance);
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

// The members of a zip archive, read by Python's zipfile: another
// implementation than the page's writer, which also checks every CRC.
function unzip(bytes) {
  const file = path.join(scratch, `archiv-${Date.now()}.zip`);
  fs.writeFileSync(file, bytes);
  const out = execFileSync("python3", ["-c", `
import base64, json, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
bad = z.testzip()
assert bad is None, bad
print(json.dumps({i.filename: base64.b64encode(z.read(i)).decode() for i in z.infolist()}))
`, file], { encoding: "utf8" });
  return Object.fromEntries(Object.entries(JSON.parse(out)).map(([k, v]) => [k, Buffer.from(v, "base64")]));
}

function pdfPages(file) {
  const info = execFileSync("pdfinfo", [file], { encoding: "utf8" });
  const pages = Number(/Pages:\s+(\d+)/.exec(info)[1]);
  const [, w, h] = /Page size:\s+([\d.]+) x ([\d.]+) pts/.exec(info);
  return { pages, width: Number(w), height: Number(h) };
}

function referenceScene(which, list, extra = []) {
  return JSON.parse(reference(["scene", which, String(list.width), String(list.height),
                               String(list.cell.width), String(list.cell.height),
                               String(list.cell.points), String(list.cell.advanceMilli), ...extra]));
}

for (const engineName of EngineNames) {
  describe(engineName, () => {
    let engine;
    let page;

    const shown = () => page.evaluate(() => window.Mondparallaxe.shown());
    const frameOf = async (which) => JSON.parse(await page.evaluate((w) => window.Mondparallaxe.scene(w), which));
    const visible = (sel) => page.visible(sel);

    async function showForm() {
      if (await visible("#diagramme")) await page.click("#aendern");
      await page.waitFor(() => !document.getElementById("eingabe").hidden);
    }
    async function showCharts() {
      if (await visible("#eingabe")) await page.click("#berechnen");
      await page.waitFor(() => !document.getElementById("diagramme").hidden);
    }
    async function forgetTyped() {
      await showForm();
      await page.click("#vergessen");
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
    const axe = (state) => assertNoAxeViolations(page, state);

    before(async () => {
      assert.ok(PagePath && fs.existsSync(PagePath), "MOND_PAGE names the built page");
      assert.ok(Reference && fs.existsSync(Reference), "MOND_REFERENCE names the native reference");
      engine = await launch(engineName, scratch);
      page = await engine.newPage(Viewport);
      await page.open(PagePath);
      // A stored form of an earlier run would hide the example.
      await forgetTyped();
    });

    after(async () => {
      await engine?.close();
    });

    test("the page opens on the form with the example filled in", async () => {
      assert.ok(await visible("#eingabe"));
      assert.ok(!(await visible("#diagramme")));
      // The shipped observation of 26/27 December 2015 at 48.93° N, 8.95° E.
      assert.equal(await page.value("#breite"), "48.93");
      assert.equal(await page.value("#tag1"), "26");
    });

    test("the default observation's chart appears, its list the native one, on the font's own cell", async () => {
      await showCharts();
      assert.equal(await shown(), "mond");
      assert.ok(await inkedPixels() > 2000, "the canvas shows a chart");
      const line = fontLinePx();
      listsByEngine[engineName] = {};
      for (const which of ["mond", "effekt"]) {
        const list = await frameOf(which);
        assertSameList(list, referenceScene(which, list), which);
        // The cell holds the ascender and every glyph's descent (the
        // underscore of "delta_alpha" goes down to the descender).
        assert.ok(list.cell.height >= line.ascent + line.descent, `cell ${list.cell.height} px high`);
        // A frame of the same size in every engine, whatever its window.
        listsByEngine[engineName][which] = JSON.parse(await page.evaluate(
          (w) => window.Mondparallaxe.scene(w, 1280, 744), which));
      }
    });

    test("the canvas has the device's pixels", { skip: engineName === "webkit" &&
      "WebKitWebDriver cannot set a device pixel ratio" }, async () => {
      const sharp = await engine.newPage({ ...Viewport, scale: 2 });
      await sharp.open(PagePath);
      await sharp.click("#berechnen");
      await sharp.waitFor(() => !document.getElementById("diagramme").hidden);
      const size = await sharp.evaluate(() => {
        const c = document.getElementById("flaeche");
        return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight, r: devicePixelRatio };
      });
      await sharp.close();
      assert.equal(size.r, 2);
      assert.equal(size.w, size.cw * 2);
      assert.equal(size.h, size.ch * 2);
    });

    test("keys on the chart switch it; Enter and Space press the buttons", async () => {
      await showCharts();
      await page.focus("#flaeche");
      const steps = [
        { name: "a key on the chart", act: () => page.press("x"), expect: "effekt" },
        { name: "Space on the chart", act: () => page.press("Space"), expect: "mond" },
        { name: "the button", act: () => page.click("#anderes"), expect: "effekt" },
        { name: "Enter on the button", act: async () => { await page.focus("#anderes"); await page.press("Enter"); },
          expect: "mond" },
        { name: "Space on the button", act: async () => { await page.focus("#anderes"); await page.press("Space"); },
          expect: "effekt" },
        // A key on a button is the button's, not the chart's.
        { name: "a letter on a button", act: async () => { await page.focus("#anderes"); await page.press("x"); },
          expect: "effekt" },
      ];
      for (const s of steps) {
        await s.act();
        assert.equal(await shown(), s.expect, s.name);
      }
      // The chart as text beside the canvas, read out when it changes.
      await page.waitFor(() => document.getElementById("diagramm-text").textContent.includes("Zeitpunkt des Interesses"));
      const said = await page.text("#diagramm-text");
      assert.ok(said.startsWith("Diagramm Parallaxe-Effekt"), said);
      assert.match(said, /tatsächlicher parallaktischer Effekt: Rektaszension -?\d+\.\d\d°, Deklination/);
      assert.ok(said.includes("Entfernung des Mondes"), said);
      assert.equal(await page.evaluate(() => document.getElementById("diagramm-text").getAttribute("aria-live")), "polite");
      await page.press("Escape");
      assert.ok(await visible("#eingabe"), "Esc shows the form");
      await page.focus("#berechnen");
      await page.press("Enter");
      await page.waitFor(() => !document.getElementById("diagramme").hidden);
      assert.equal(await page.evaluate(() => document.activeElement.id), "flaeche", "the chart has the focus");
      const mark = await page.evaluate(() => {
        const s = getComputedStyle(document.getElementById("flaeche"));
        return { style: s.outlineStyle, width: parseFloat(s.outlineWidth) };
      });
      assert.ok(mark.style !== "none" && mark.width >= 2, `focus mark ${JSON.stringify(mark)}`);
      await page.focus("#aendern");
      await page.press("Space");
      assert.ok(await visible("#eingabe"), "Space on Eingabe ändern shows the form");
    });

    test("a date that does not exist is named under its field, tied to it", async () => {
      await showForm();
      // Calendar fact: April has 30 days; 2015 is no leap year.
      const cases = [
        { day: "31", month: "4", year: "2015", field: "tag1", says: ["31.04.2015", "April hat 30 Tage"] },
        { day: "29", month: "2", year: "2015", field: "tag1", says: ["29.02.2015"] },
        { day: "26", month: "13", year: "2015", field: "monat1", says: ["„13“", "1 bis 12"] },
        { day: "26", month: "Dez", year: "2015", field: "monat1", says: ["„Dez“"] },
      ];
      for (const c of cases) {
        await page.fill("#tag1", c.day);
        await page.fill("#monat1", c.month);
        await page.fill("#jahr1", c.year);
        for (const f of ["#tag1", "#monat1"]) {
          await page.focus(f);
          await page.focus("#breite");   // the field is left
        }
        const message = await page.text(`#${c.field}-meldung`);
        assert.ok(message.length > 0, `${c.day}.${c.month}.${c.year}: a message under the field`);
        for (const s of c.says) assert.ok(message.includes(s), `"${message}" names ${s}`);
        const tie = await page.evaluate((id) => {
          const field = document.getElementById(id);
          const m = document.getElementById(id + "-meldung");
          const f = field.getBoundingClientRect();
          const r = m.getBoundingClientRect();
          return { describedBy: field.getAttribute("aria-describedby"), invalid: field.getAttribute("aria-invalid"),
                   under: r.top >= f.bottom - 1 && r.top - f.bottom < 20 && r.left < f.right && r.right > f.left,
                   alerts: document.querySelectorAll("[role=alert], [aria-live]").length };
        }, c.field);
        assert.deepEqual(tie, { describedBy: `${c.field}-meldung`, invalid: "true", under: true, alerts: 2 },
                         `${c.field}: the message under its field, tied to it; one live region for the form`);
      }
      await page.click("#berechnen");
      assert.ok(await visible("#eingabe"), "the form stays while a field is wrong");
      assert.ok((await page.text("#meldung")).includes("Anfang des Bezugsintervalls, Monat"),
                "the form's message names the field");
      await axe("the form with an error");
      // Mended: the message goes when the field is left again.
      await page.fill("#tag1", "26");
      await page.fill("#monat1", "12");
      for (const f of ["#monat1", "#tag1"]) {
        await page.focus(f);
        await page.focus("#breite");
      }
      assert.equal(await page.text("#tag1-meldung"), "");
      assert.equal(await page.text("#monat1-meldung"), "");
      assert.equal(await page.evaluate(() => document.getElementById("tag1").getAttribute("aria-invalid")), "false");
      await page.click("#berechnen");
      await page.waitFor(() => !document.getElementById("diagramme").hidden);
    });

    test("a clock with its zone is taken as the dialogue takes it", async () => {
      await forgetTyped();
      const leave = async (f) => { await page.focus(f); await page.focus("#breite"); };
      await page.fill("#uhrzeit1", "21:17 PST");
      await leave("#uhrzeit1");
      assert.match(await page.text("#uhrzeit1-meldung"), /„21:17 PST“.*MEZ, MESZ, UT oder \+hh:mm/);
      // The shipped instants (CET = UT + 1 h) typed in UT and MESZ (UT + 2 h).
      const typed = { "#uhrzeit1": "20:17:12 UT", "#uhrzeit2": "23:11:54 MESZ", "#uhrzeit3": "06:11:18 ut" };
      for (const [f, v] of Object.entries(typed)) {
        await page.fill(f, v);
        await leave(f);
        assert.equal(await page.text(`${f}-meldung`), "", `${v}: no message`);
      }
      await page.click("#berechnen");
      await page.waitFor(() => !document.getElementById("diagramme").hidden);
      // The chart's title quotes the clock as typed; everything else is the
      // shipped observation's.
      const list = await frameOf("mond");
      const title = (l) => l.items.findIndex((i) => i.kind === "text" && i.text.startsWith("Mondbewegung ab"));
      const expected = referenceScene("mond", list);
      assert.match(list.items[title(list)].text, /ab 26\.12\.2015, 20:17:12 UT/);
      list.items.splice(title(list), 1);
      expected.items.splice(title(expected), 1);
      assertSameList(list, expected, "mond of the zoned form");
      const table = await page.evaluate(() => window.Mondparallaxe.table("Mondbahn"));
      assertSameTable(table, reference(["table", "Mondbahn", Sample]), "Mondbahn of the zoned form");
      await page.click("#aendern");
      for (const [f, v] of Object.entries(typed)) assert.equal(await page.value(f), v, "kept as typed");
      await forgetTyped();
    });

    test("axe finds nothing on the form and on both charts", async () => {
      await forgetTyped();
      await axe("the form");
      await showCharts();
      await axe("the Moon chart");
      await page.click("#anderes");
      await axe("the effect chart");
    });

    test("what was typed survives a reload, and the button clears it", async () => {
      await showForm();
      await page.fill("#breite", "-33,87");
      await page.fill("#laenge", "-70,65");
      await page.open(PagePath);
      assert.equal(await page.value("#breite"), "-33,87");
      assert.equal(await page.value("#laenge"), "-70,65");
      // Latitude, longitude and declination may be negative: their keypad has a minus.
      const modes = await page.evaluate(() => ["breite", "laenge", "dek1", "uhrzeit1", "ra1"]
        .map((id) => document.getElementById(id).inputMode));
      assert.deepEqual(modes, ["text", "text", "text", "text", "text"]);
      await page.click("#vergessen");
      assert.equal(await page.value("#breite"), "48.93");
      await page.open(PagePath);
      assert.equal(await page.value("#breite"), "48.93");
    });

    test("a measurement file through the file input, as a spreadsheet writes it", async () => {
      // The sample file with decimal commas and other positions; the native
      // reader gives the expected lists and tables.
      const text = fs.readFileSync(Sample, "utf8")
        .replace("113.38;16.67", "113,5;16,5").replace("127.67;14.57", "127,8;14,4");
      const file = path.join(scratch, "Komma.csv");
      fs.writeFileSync(file, text);
      await showForm();
      await page.setFile("#datei", file);
      await page.waitFor(() => !document.getElementById("diagramme").hidden);
      const list = await frameOf("mond");
      assertSameList(list, referenceScene("mond", list, [file]), "mond from the file");
      const table = await page.evaluate(() => window.Mondparallaxe.table("Parallaxe-Effekt"));
      assertSameTable(table, reference(["table", "Parallaxe-Effekt", file]), "Parallaxe-Effekt from the file");
      await page.click("#aendern");
      assert.equal(await page.value("#ra1"), "113,5", "the form shows the file's texts");
    });

    test("a refused file is named with its line", async () => {
      const file = path.join(scratch, "Falsch.csv");
      fs.writeFileSync(file, fs.readFileSync(Sample, "utf8").replace("26.12.2015", "31.04.2015"));
      await showForm();
      await page.setFile("#datei", file);
      // The page reads the chosen file asynchronously: wait for its message.
      await page.waitFor(() => document.getElementById("meldung").textContent.includes("Zeile"));
      const message = await page.text("#meldung");
      assert.ok(message.includes("Zeile 6"), message);
      assert.ok(await visible("#eingabe"));
      // Five megabytes without a line end: refused, the page goes on.
      const huge = path.join(scratch, "Riesig.csv");
      fs.writeFileSync(huge, "x".repeat(5 << 20));
      await page.setFile("#datei", huge);
      await page.waitFor((before) => {
        const now = document.getElementById("meldung").textContent;
        return now !== "" && now !== before;
      }, message);
      assert.ok(await visible("#eingabe"));
    });

    test("Tabellen delivers both tables, the desktop export's within one unit of the sixth decimal", async () => {
      await page.evaluate((t) => window.Mondparallaxe.study(t, {}), fs.readFileSync(Sample, "utf8"));
      await page.waitFor(() => !document.getElementById("diagramme").hidden);
      // By keyboard: the button has the focus, Enter presses it.
      const got = await page.downloads(async () => { await page.focus("#tabellen"); await page.press("Enter"); }, 1);
      assert.deepEqual(got.map((d) => d.name), ["Tabellen.zip"]);
      const members = unzip(got[0].bytes);
      assert.deepEqual(Object.keys(members).sort(), ["Mondbahn.csv", "Parallaxe-Effekt.csv"]);
      let differing = 0;
      for (const [file, bytes] of Object.entries(members)) {
        const name = file.replace(".csv", "");
        assert.deepEqual([...bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf], `${name}: UTF-8 with BOM`);
        differing += assertSameTable(bytes.toString("utf8"), reference(["table", name, Sample]), name);
      }
      // The quad build rounds a handful of the 1,343 numbers the other way, not more.
      assert.ok(differing <= 20, `${differing} numbers differ in their sixth decimal`);
    });

    test("s saves the chart as PNG, m the observation as a file named from it that gives the same study", async () => {
      await showCharts();
      await page.focus("#flaeche");
      const [picture] = await page.downloads(() => page.press("s"), 1);
      assert.equal(picture.name, "Mondbewegung.png");
      assert.deepEqual([...picture.bytes.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

      const before = await page.evaluate(() => window.Mondparallaxe.table("Mondbahn"));
      await page.focus("#flaeche");
      const [saved] = await page.downloads(() => page.press("m"), 1);
      // The sample's observation: start 26.12.2015 at 48.93° N, 8.95° E.
      assert.equal(saved.name, "Messwerte_2015-12-26_48.93N_8.95E.csv");
      const again = path.join(scratch, "Gespeichert.csv");
      fs.writeFileSync(again, saved.bytes);
      await page.click("#aendern");
      await page.setFile("#datei", again);
      await page.waitFor(() => !document.getElementById("diagramme").hidden);
      assert.equal(await page.evaluate(() => window.Mondparallaxe.table("Mondbahn")), before);
    });

    test("print: one worksheet page per chart, A4 landscape", async () => {
      await showCharts();
      await page.evaluate(() => window.dispatchEvent(new Event("beforeprint")));
      // A4 landscape is 297 mm by 210 mm.
      const sizes = await page.evaluate(() => Promise.all([...document.querySelectorAll("#druck .seite img")]
        .map((i) => i.decode().then(() => [i.naturalWidth, i.naturalHeight]))));
      assert.equal(sizes.length, 2);
      for (const [w, h] of sizes) assert.ok(Math.abs(w / h - 297 / 210) < 0.01, `${w}x${h}`);
      // The print rules lay each sheet out within the content box of an A4
      // page less 10 mm margins, landscape (277 x 190 mm) and portrait
      // (190 x 277 mm): WebKit prints portrait whatever @page says. Here the
      // rules' sizes are applied on screen to a box of each size.
      const fits = await page.evaluate(() => {
        const rules = [...document.styleSheets].flatMap((sheet) => [...sheet.cssRules])
          .filter((r) => r.media && [...r.media].includes("print")).flatMap((r) => [...r.cssRules]);
        const img = rules.find((r) => r.selectorText === ".seite img").style;
        const mm = 96 / 25.4;
        return [[277, 190], [190, 277]].map(([w, h]) => {
          const box = document.createElement("div");
          box.style.cssText = `position: absolute; left: 0; top: 0; width: ${w}mm;`;
          const pic = document.querySelector("#druck .seite img").cloneNode();
          pic.style.cssText = img.cssText;
          box.append(pic);
          document.body.append(box);
          const r = pic.getBoundingClientRect();
          box.remove();
          return { page: `${w}x${h}`, width: r.width / mm, height: r.height / mm, fits: r.width / mm <= w + 0.5 && r.height / mm <= h + 0.5 };
        });
      });
      for (const f of fits) assert.ok(f.fits && f.width > 180, `a sheet on ${f.page} mm: ${f.width} x ${f.height} mm`);
      if (!engine.canPrintToPdf) return;   // WebKitWebDriver has no print command
      const pdf = path.join(scratch, `${engineName}.pdf`);
      await page.pdf(pdf);
      const info = pdfPages(pdf);
      assert.equal(info.pages, 2, "two pages, one sheet each");
      // A4 landscape in points: 841.89 x 595.28.
      assert.ok(Math.abs(info.width - 841.89) < 1 && Math.abs(info.height - 595.28) < 1,
                `page ${info.width} x ${info.height} pt`);
    });

    test("phones, tablets and laptops: nothing scrolls sideways, overlaps or leaves the screen", async (t) => {
      // WebKitWebDriver keeps one session: there the test's own page is resized.
      const view = engine.oneSession ? page : await engine.newPage(Devices[0]);
      try {
        await view.open(PagePath);
        for (const d of Devices) {
          const where = `${d.width}x${d.height}`;
          await view.setViewport(d.width, d.height);
          const size = await view.evaluate(() => [window.innerWidth, window.innerHeight]);
          if (size[0] !== d.width || size[1] !== d.height) {
            // MiniBrowser's window is never narrower than its tool bar (447 px).
            t.diagnostic(`${where}: ${engineName} gives a window of ${size[0]}x${size[1]} at most; not asked`);
            assert.equal(engineName, "webkit", `${where}: only WebKit's window has a least size`);
            continue;
          }
          if (!(await view.visible("#eingabe"))) await view.click("#aendern");
          // A field with its message, so that the message's place is seen too.
          await view.fill("#tag1", "31");
          await view.fill("#monat1", "4");
          await view.focus("#tag1");
          await view.focus("#breite");
          const form = await view.evaluate(layoutOf, { boxes: "#eingabe input:not([hidden]), #eingabe button, #eingabe label, #eingabe .meldung:not(:empty)",
                                                       targets: "#eingabe input:not([hidden]):not([type=checkbox]), #eingabe button, .option" });
          if (Screens) await view.screenshot(path.join(Screens, `${engineName}-${where}-formular.png`));
          assert.deepEqual(form.problems, [], `${where} form`);
          await view.fill("#tag1", "26");
          await view.fill("#monat1", "12");
          await view.focus("#tag1");
          await view.click("#berechnen");
          await view.waitFor(() => !document.getElementById("diagramme").hidden);
          const charts = await view.evaluate(layoutOf, { boxes: "#buehne, .leiste button, .drehen", targets: ".leiste button" });
          // A portrait phone is offered the landscape view, nobody else.
          assert.equal(await view.visible(".drehen"), d.width < d.height && d.width <= 600,
                       `${where}: the hint to turn the phone`);
          if (Screens) await view.screenshot(path.join(Screens, `${engineName}-${where}-diagramm.png`));
          assert.deepEqual(charts.problems, [], `${where} charts`);
          // The chart's text at least LeastTextPx high; where that needs more
          // room than the stage has, the stage pans it.
          const text = await view.evaluate(() => {
            const list = JSON.parse(window.Mondparallaxe.scene(window.Mondparallaxe.shown()));
            const c = document.getElementById("flaeche");
            const stage = document.getElementById("buehne");
            const px = c.getBoundingClientRect().width / list.width * list.cell.points * 96 / 72;
            const pans = stage.scrollWidth > stage.clientWidth;
            stage.scrollLeft = 100;
            const panned = stage.scrollLeft;
            stage.scrollLeft = 0;
            return { px, pans, panned };
          });
          assert.ok(text.px >= LeastTextPx - 0.05, `${where}: chart text ${text.px} px`);
          if (text.pans) assert.ok(text.panned > 0, `${where}: the chart pans`);
          await view.click("#aendern");
        }
      } finally {
        if (view === page) await page.setViewport(Viewport.width, Viewport.height);
        else await view.close();
      }
    });

    test("nothing leaves the page, and the console stays empty", async () => {
      assert.deepEqual(page.outside, []);
      if (page.console === null) return;  // WebKitWebDriver offers no console log
      assert.deepEqual(page.console, []);
    });

    // Last: WebKit's one window is left on the damaged copy.
    test("a page whose WebAssembly cannot start says so instead of staying blank", async () => {
      const damaged = path.join(scratch, `Beschaedigt-${engineName}.html`);
      const html = fs.readFileSync(PagePath, "utf8");
      assert.ok(html.includes('mondWasmGzip="H4sI'), "the packed WebAssembly starts with gzip's magic");
      fs.writeFileSync(damaged, html.replace('mondWasmGzip="H4sI', 'mondWasmGzip="AAAA'));
      const view = engine.oneSession ? page : await engine.newPage(Viewport);
      try {
        await view.goto(pathToFileURL(damaged).href);
        await view.waitFor(() => document.documentElement.dataset.bereit === "fehler");
        assert.ok(await view.visible("#seiten-fehler"));
        assert.equal(await view.evaluate(() => document.getElementById("seiten-fehler").getAttribute("role")), "alert");
        assert.match(await view.text("#seiten-fehler"), /lässt sich in diesem Browser nicht starten/);
        assert.ok(!(await view.visible("#eingabe")), "no form that cannot compute");
      } finally {
        if (view !== page) await view.close();
      }
    });
  });
}

// In the page's window: every box within the screen's width, none of them
// overlapping another, targets at least TargetPx, no sideways scrolling.
function layoutOf({ boxes, targets }) {
  const problems = [];
  const width = document.documentElement.clientWidth;
  if (document.documentElement.scrollWidth > width) problems.push(`scrolls sideways: ${document.documentElement.scrollWidth} > ${width}`);
  const name = (e) => e.id || e.htmlFor || e.className || e.tagName;
  const shown = (e) => { const r = e.getBoundingClientRect(); return r.width > 0 && r.height > 0; };
  const all = [...document.querySelectorAll(boxes)].filter(shown);
  const rects = all.map((e) => e.getBoundingClientRect());
  rects.forEach((r, i) => {
    if (r.left < -0.5 || r.right > width + 0.5) problems.push(`${name(all[i])} leaves the screen: ${r.left}..${r.right}`);
    for (let j = i + 1; j < rects.length; j++) {
      const s = rects[j];
      // A label holds its checkbox: that is no overlap.
      if (all[i].contains(all[j]) || all[j].contains(all[i])) continue;
      const x = Math.min(r.right, s.right) - Math.max(r.left, s.left);
      const y = Math.min(r.bottom, s.bottom) - Math.max(r.top, s.top);
      if (x > 0.5 && y > 0.5) problems.push(`${name(all[i])} overlaps ${name(all[j])}`);
    }
  });
  for (const e of [...document.querySelectorAll(targets)].filter(shown)) {
    const r = e.getBoundingClientRect();
    if (r.width < 44 - 0.5 || r.height < 44 - 0.5) problems.push(`${name(e)} is ${r.width}x${r.height}`);
  }
  return { problems };
}

test("the lists are the same item for item in every engine and in the native build", () => {
  const engines = Object.keys(listsByEngine);
  assert.ok(engines.length > 0, "some engine gave its lists");
  const [first, ...others] = engines;
  for (const which of ["mond", "effekt"]) {
    const base = listsByEngine[first][which];
    // Every engine computes with the same WebAssembly: nothing may differ.
    for (const e of others) assertSameList(listsByEngine[e][which], base, `${which}: ${e} against ${first}`, 0);
    // The native build (80-bit long double) within its rounding.
    assertSameList(base, referenceScene(which, base), `${which}: native against ${first}`);
  }
});

after(() => fs.rmSync(scratch, { recursive: true, force: true }));

// ----- the class view: many files at once -----
// The class's files are made here from the shipped sample: the same
// positions from other sites, a copy, a file that is no measurement file
// and the same file a year later. The native build (mond_web_reference
// class) studies the same files: its table and lists are what --klasse and
// the desktop's class chart give (tests/export checks that the session's
// table is --klasse's Klasse.csv byte for byte).
const ClassSites = { anna: "48.93;8.95", ben: "52.52;13.40", carl: "47.37;8.54" };
function classFiles(folder, files) {
  fs.mkdirSync(folder, { recursive: true });
  const sample = fs.readFileSync(Sample, "utf8");
  return files.map(([name, make]) => {
    const file = path.join(folder, name);
    fs.writeFileSync(file, make(sample));
    return file;
  });
}
const atSite = (site) => (s) => s.replace(ClassSites.anna, ClassSites[site]);
const ClassCases = [
  { name: "a good class from three sites",
    files: [["anna.csv", atSite("anna")], ["ben.csv", atSite("ben")], ["carl.csv", atSite("carl")]],
    counted: 3, rejected: [], nights: ["26./27.12.2015"] },
  { name: "a class with a bad file and a file of another year",
    files: [["anna.csv", atSite("anna")], ["kaputt.csv", () => "Messwerte zur Mondparallaxe\nnichts weiter\n"],
            ["ben.csv", atSite("ben")], ["jahr2016.csv", (s) => s.replaceAll("2015", "2016")]],
    counted: 3, rejected: [["kaputt.csv", "Zeile"]], nights: ["26./27.12.2015", "26./27.12.2016"] },
  // The page draws the chart even then (the desktop's --klasse writes nothing).
  { name: "no file that counts",
    files: [["kaputt.csv", () => "Messwerte zur Mondparallaxe\nnichts weiter\n"], ["leer.csv", () => ""]],
    counted: 0, rejected: [["kaputt.csv", "Zeile"], ["leer.csv", "Zeile"]], nights: [] },
  { name: "the same file twice",
    files: [["anna.csv", atSite("anna")], ["ben.csv", atSite("ben")], ["anna-kopie.csv", atSite("anna")]],
    counted: 2, rejected: [["anna-kopie.csv", "Dieselbe Messdatei wie „anna.csv“"]], nights: ["26./27.12.2015"] },
];

function referenceClass(list, files) {
  return JSON.parse(reference(["class", String(list.width), String(list.height), String(list.cell.width),
                               String(list.cell.height), String(list.cell.points),
                               String(list.cell.advanceMilli), ...files]));
}

for (const engineName of EngineNames) {
  describe(`${engineName}: the class view`, () => {
    let engine;
    let page;
    const visible = (sel) => page.visible(sel);
    const classView = () => page.evaluate(() => window.MondKlasse.view());

    // The files chosen through the form's file input with `multiple`.
    async function chooseClass(files) {
      if (!(await visible("#eingabe"))) {
        if (await visible("#klasse")) await page.click("#klasse-zurueck");
        else await page.click("#aendern");
      }
      const before = await page.evaluate(() => performance.getEntriesByName("mond-klasse").length);
      await page.setFile("#klasse-dateien", files);
      await page.waitFor((n) => performance.getEntriesByName("mond-klasse").length > n, before);
      assert.ok(await visible("#klasse"), "the class view is shown");
      assert.ok(!(await visible("#eingabe")), "the form is not");
    }

    before(async () => {
      engine = await launch(engineName, scratch);
      page = await engine.newPage(Viewport);
      await page.open(PagePath);
    });
    after(async () => { await engine?.close(); });

    test("a class's files: rows, table and chart as the native build gives them", async () => {
      for (const c of ClassCases) {
        const files = classFiles(path.join(scratch, `${engineName}-${c.files.length}-${c.counted}`), c.files);
        await chooseClass(files);
        const shown = await classView();
        const list = JSON.parse(await page.evaluate(() => window.MondKlasse.scene()));
        const expected = referenceClass(list, files);
        // Klasse.csv byte for byte, and the table on the page cell for cell.
        assert.equal(await page.evaluate(() => window.MondKlasse.table()), expected.tabelle, `${c.name}: Klasse.csv`);
        const cells = await page.evaluate(() => [...document.querySelectorAll("#klasse-tabelle tr")]
          .map((tr) => [...tr.children].map((td) => td.textContent)));
        assert.deepEqual(cells, expected.ansicht.zeilen.map((z) => z.zellen), `${c.name}: the table shown`);
        assertSameList(list, expected.ansicht.diagramm, `${c.name}: class chart`);
        // What the case is about, in the rows themselves.
        assert.equal(shown.gezaehlt, c.counted, `${c.name}: files counted`);
        assert.equal(shown.dateien, c.files.length, `${c.name}: every file has its row`);
        const rows = shown.zeilen.filter((z) => z.art !== "kopf");
        assert.deepEqual(rows.slice(0, c.files.length).map((z) => z.zellen[0]), c.files.map(([n]) => n),
                         `${c.name}: the files in the order chosen`);
        assert.deepEqual(rows.filter((z) => z.art === "abgelehnt").map((z) => z.zellen[0]),
                         c.rejected.map(([n]) => n), `${c.name}: the files not counted`);
        for (const [name, reason] of c.rejected) {
          const row = rows.find((z) => z.zellen[0] === name);
          assert.ok(row.zellen[8].includes(reason), `${name}: ${row.zellen[8]}`);
        }
        assert.deepEqual(rows.filter((z) => z.art === "gemeinsam").map((z) => z.zellen[2]), c.nights,
                         `${c.name}: one joint row per night`);
        // Each counted file is named in the chart.
        const texts = list.items.filter((i) => i.kind === "text").map((i) => i.text);
        for (const row of rows.filter((z) => z.art === "datei"))
          assert.ok(texts.some((t) => t.includes(row.zellen[0])), `${c.name}: ${row.zellen[0]} in the chart`);
        const said = await page.text("#klasse-meldung");
        assert.ok(said.startsWith(`${c.files.length} Dateien, ${c.counted} ausgewertet`), said);
        assert.equal(await page.evaluate(() => document.getElementById("klasse-meldung").getAttribute("role")), "status");
      }
    });

    test("the way back and the downloads of --klasse, by keyboard; the printed page; axe", async () => {
      const files = classFiles(path.join(scratch, `${engineName}-laden`), ClassCases[1].files);
      await chooseClass(files);
      await assertNoAxeViolations(page, "the class view");
      // The chart's texts beside the canvas for a screen reader.
      assert.ok((await page.text("#klasse-text")).includes("anna.csv"));

      // Back to the single study with the keyboard; Esc leaves the class too.
      // (Keys first: after a download headless Firefox sends the next keys
      // to its own window, not to the page.)
      await page.focus("#klasse-zurueck");
      await page.press("Space");
      assert.ok(await visible("#eingabe"), "Space on the way back shows the form");
      assert.ok(!(await visible("#klasse")));
      await chooseClass(files);
      await page.focus("#klasse-flaeche");
      await page.press("Escape");
      assert.ok(await visible("#eingabe"), "Esc shows the form");
      assert.equal(await page.evaluate(() => document.activeElement.id), "klasse-knopf");
      await chooseClass(files);

      const list = JSON.parse(await page.evaluate(() => window.MondKlasse.scene()));
      const expected = referenceClass(list, files);
      const [table] = await page.downloads(async () => {
        await page.focus("#klasse-tabelle-speichern");
        await page.press("Enter");
      }, 1);
      assert.equal(table.name, "Klasse.csv");
      assert.ok(table.bytes.equals(Buffer.from(expected.tabelle, "utf8")), "Klasse.csv byte for byte");
      const [picture] = await page.downloads(() => page.click("#klasse-bild"), 1);
      assert.equal(picture.name, "Klasse.png");
      // PNG signature, then the IHDR's width and height: --klasse's 1920x1080.
      assert.deepEqual([...picture.bytes.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
      assert.deepEqual([picture.bytes.readUInt32BE(16), picture.bytes.readUInt32BE(20)], [1920, 1080]);

      // The printed page is Klasse.pdf's: A4 landscape, "Klasse:" and "Datum:".
      const printed = JSON.parse(await page.evaluate(() => window.MondKlasse.printPage()));
      // Laid out on the page's own cell, as the worksheets are (the charts' frame evens its advance).
      assertSameList(printed, referenceClass({ ...list, cell: printed.cell }, files).seite, "the printed class page");
      const printedTexts = printed.items.filter((i) => i.kind === "text").map((i) => i.text);
      for (const t of ["Klasse:", "Datum:"]) assert.ok(printedTexts.some((s) => s.startsWith(t)), t);
      await page.evaluate(() => window.dispatchEvent(new Event("beforeprint")));
      const sizes = await page.evaluate(() => Promise.all([...document.querySelectorAll("#druck-klasse .seite img")]
        .map((i) => i.decode().then(() => [i.naturalWidth, i.naturalHeight]))));
      assert.equal(sizes.length, 1);
      // A4 landscape is 297 mm by 210 mm.
      assert.ok(Math.abs(sizes[0][0] / sizes[0][1] - 297 / 210) < 0.01, `${sizes[0]}`);
      if (engine.canPrintToPdf) {
        const pdf = path.join(scratch, `${engineName}-klasse.pdf`);
        await page.pdf(pdf);
        const info = pdfPages(pdf);
        // One page: the class's, not the single study's worksheets.
        assert.equal(info.pages, 1, "one page");
        assert.ok(Math.abs(info.width - 841.89) < 1 && Math.abs(info.height - 595.28) < 1,
                  `page ${info.width} x ${info.height} pt`);
      }

      // The single study's charts come alone.
      await page.click("#klasse-zurueck");
      await page.click("#berechnen");
      await page.waitFor(() => !document.getElementById("diagramme").hidden);
      assert.ok(!(await visible("#klasse")));
    });

    test("photos among the class's files: one set per site and night, a photo without a position alone",
         { skip: !process.env.MOND_PHOTOS_TOOL && "MOND_PHOTOS_TOOL names no photo helper" }, async () => {
      const folder = path.join(scratch, `${engineName}-fotos`);
      fs.mkdirSync(folder, { recursive: true });
      const photo = (name, ...args) => {
        execFileSync(process.env.MOND_PHOTOS_TOOL, ["render", path.join(folder, name), ...args], { stdio: "ignore" });
        return path.join(folder, name);
      };
      // One student's night in Berlin, chosen out of order, and a photo of no Moon.
      const files = [photo("b.jpg", "2024-12-13", "23:00", "offset"), photo("a.jpg", "2024-12-13", "21:00", "offset"),
                     photo("dunkel.jpg", "2024-12-13", "22:00", "offset", "nomoon"),
                     photo("c.jpg", "2024-12-14", "01:00", "offset"),
                     ...classFiles(folder, [["anna.csv", atSite("anna")]])];
      await chooseClass(files);
      const rows = (await classView()).zeilen;
      assert.deepEqual(rows.map((z) => [z.art, z.zellen[0]]),
                       [["kopf", "Datei"], ["datei", "anna.csv"], ["abgelehnt", "dunkel.jpg"],
                        ["datei", "Fotos a.jpg … c.jpg"], ["gemeinsam", "gemeinsam"], ["gemeinsam", "gemeinsam"]]);
      assert.match(rows[2].zellen[8], /Mond/);
      assert.deepEqual(rows[3].zellen.slice(1, 3), ["52.52° N, 13.40° O", "13./14.12.2024"]);
      // The renderer draws the Moon at the series' distance: k is 1, here
      // within the 3 % the photos' precision allows (as natively).
      const night = rows.find((z) => z.art === "gemeinsam" && z.zellen[2] === "13./14.12.2024");
      const k = Number(night.zellen[7].replace(",", "."));
      assert.ok(Math.abs(k - 1) <= 0.03, `k ${k}`);
    });

    test("the class view leaves nothing outside the page and the console empty", async () => {
      assert.deepEqual(page.outside, []);
      if (page.console === null) return;  // WebKitWebDriver offers no console log
      assert.deepEqual(page.console, []);
    });
  });
}
