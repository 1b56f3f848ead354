// SPDX-License-Identifier: GPL-3.0-or-later
// Photos in the page, in the three engines a class meets (engines.mjs). The
// photo files are made here, when the tests run, by the native helper
// mond_synthetic_photos: synthetic photos of one night (16 February 2024,
// Berlin, 52.52° N, 13.40° E, a first-quarter Moon in Taurus) whose renderer
// states the Moon's true place, written as JPEG with EXIF variants, and bad
// files. The same helper decodes each photo as the desktop does (Qt), and
// the native mond_web_reference measures those pixels and lays out the
// photo's view: the page's lists must be the desktop's.
//   MOND_PAGE=... MOND_REFERENCE=... MOND_PHOTOS_TOOL=.../mond_synthetic_photos node --test web/test/photo.test.mjs
import { describe, test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { EngineNames, launch } from "./engines.mjs";
import { assertNoAxeViolations } from "./axe.mjs";
import { assertSameList } from "./lists.mjs";

const PagePath = process.env.MOND_PAGE;
const Reference = process.env.MOND_REFERENCE;
const Tool = process.env.MOND_PHOTOS_TOOL;
const Viewport = { width: 1280, height: 800 };
// The native build (80-bit) and the page (quad) measure the same pixels:
// their positions agree far below the table's four decimals.
const SameMeasurementDeg = 1e-6;
const WaitMs = 240000;

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "mond-photos-"));
const file = (name) => path.join(scratch, name);
const run = (program, args) => execFileSync(program, args, { encoding: "utf8", maxBuffer: 64 << 20,
                                                             stdio: ["ignore", "pipe", "ignore"] });

// The night's photos: the clock with its offset, GPS only, turned by
// Orientation 6, and the camera's clock alone (no zone, no site).
const Night = [
  { name: "a-versatz.jpg", time: "19:30", exif: "offset" },
  { name: "b-gps.jpg", time: "21:00", exif: "gps" },
  { name: "c-gedreht.jpg", time: "23:00", exif: "rotated" },
  { name: "d-ohne.jpg", time: "22:00", exif: "neither" },
];
const Berlin = { breite: 52.52, laenge: 13.4 };
const truth = {};   // by file: the renderer's Moon, degrees

// What each photo gives through window.Mondparallaxe.photo: measured within
// three standard deviations of the truth, or refused with its reason.
const Cases = [
  { name: "clock with offset", file: "a-versatz.jpg", opts: {}, when: ["16.02.2024", "19:30:00"] },
  // GPS time is UTC: 20:00 UT is 21:00 CET.
  { name: "GPS only", file: "b-gps.jpg", opts: {}, when: ["16.02.2024", "21:00:00"] },
  { name: "stored turned, Orientation 6", file: "c-gedreht.jpg", opts: {}, when: ["16.02.2024", "23:00:00"] },
  { name: "zone and site stated", file: "d-ohne.jpg", opts: { zeitzone: "MEZ", ort: "52.52,13.40" },
    when: ["16.02.2024", "22:00:00"] },
  // MESZ is an hour ahead of MEZ: the same camera clock is 21:00 CET.
  { name: "summer time stated", file: "d-ohne.jpg", opts: { zeitzone: "MESZ", ort: "52.52,13.40" },
    when: ["16.02.2024", "21:00:00"], position: false },
  { name: "no zone", file: "d-ohne.jpg", opts: { ort: "52.52,13.40" }, refused: ["Zeitzone"] },
  { name: "no site", file: "d-ohne.jpg", opts: { zeitzone: "MEZ" }, refused: ["Aufnahmeort"] },
  { name: "no photo", file: "text.jpg", opts: {}, refused: ["kein Foto im Format JPEG"] },
  { name: "cut short", file: "abgeschnitten.jpg", opts: {}, refused: ["unvollständig"] },
  { name: "HEIC", file: "foto.heic", opts: {}, refused: ["HEIC", "Maximale Kompatibilität"] },
  { name: "daytime sky", file: "tag.jpg", opts: {}, refused: ["zu hell"] },
  { name: "no Moon", file: "ohne-mond.jpg", opts: {}, refused: ["kein Mond"] },
  { name: "mirror-image sky", file: "spiegel.jpg", opts: {}, refused: ["nicht sicher zuordnen"] },
  // Refused from its header, never decoded.
  { name: "20000 pixels wide", file: "riesig.jpg", opts: {}, refused: ["20000 x 15000", "zu groß"] },
  // 50 megapixels: decoded scaled down, measured (an even sky: no Moon).
  { name: "50 megapixels", file: "gross.jpg", opts: {}, refused: ["kein Mond"] },
];

function makePhotos() {
  for (const p of Night) {
    truth[p.name] = JSON.parse(run(Tool, ["render", file(p.name), "2024-02-16", p.time, p.exif]));
    run(Tool, ["decode", file(p.name), file(p.name + ".pgm")]);
  }
  run(Tool, ["render", file("tag.jpg"), "2024-02-16", "22:30", "offset", "day"]);
  run(Tool, ["render", file("ohne-mond.jpg"), "2024-02-16", "22:30", "offset", "nomoon"]);
  run(Tool, ["render", file("spiegel.jpg"), "2024-02-16", "22:30", "offset", "mirrored"]);
  run(Tool, ["claims", file("riesig.jpg"), "20000", "15000"]);
  run(Tool, ["blank", file("gross.jpg"), "8200", "6150"]);
  fs.writeFileSync(file("text.jpg"), "Messwerte zur Mondparallaxe\n48.93;8.95\n");
  const whole = fs.readFileSync(file("a-versatz.jpg"));
  fs.writeFileSync(file("abgeschnitten.jpg"), whole.subarray(0, whole.length >> 1));
  // An ISO base media file of brand heic, as an iPhone writes it.
  fs.writeFileSync(file("foto.heic"), Buffer.from("\0\0\0\x18ftypheic\0\0\0\0mif1heic", "latin1"));
}

// The photo's view and measurement as the desktop makes them (Qt's decode).
function referencePhoto(name, list, opts = {}) {
  const extra = Object.entries(opts).map(([k, v]) => `${k}=${v}`);
  const [view, measured] = run(Reference, ["photo", file(name), file(name + ".pgm"), String(list.width),
                                           String(list.height), String(list.cell.width), String(list.cell.height),
                                           String(list.cell.points), String(list.cell.advanceMilli), ...extra])
    .trim().split("\n");
  return { view: JSON.parse(view), measured: JSON.parse(measured) };
}

// Right ascension's error as an arc on the sky, degrees.
const raArc = (ra, trueRa, dec) => (((ra - trueRa + 540) % 360) - 180) * Math.cos(dec * Math.PI / 180);

before(() => {
  assert.ok(Tool && fs.existsSync(Tool), "MOND_PHOTOS_TOOL names the photo helper");
  assert.ok(Reference && fs.existsSync(Reference), "MOND_REFERENCE names the native reference");
  makePhotos();
});

for (const engineName of EngineNames) {
  describe(engineName, () => {
    let engine;
    let page;
    const visible = (sel) => page.visible(sel);
    const shown = () => page.evaluate(() => window.Mondparallaxe.shown());

    async function showForm() {
      if (await visible("#diagramme")) await page.click("#aendern");
      await page.waitFor(() => !document.getElementById("eingabe").hidden);
    }
    const axe = (state) => assertNoAxeViolations(page, state);
    // A photo's measurement through the scripting entry; the bytes travel as base64.
    function photo(name, opts) {
      return page.evaluate(async ([b64, o]) => {
        const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
        return window.Mondparallaxe.photo(bytes, o);
      }, [fs.readFileSync(file(name)).toString("base64"), { ...opts, name }]);
    }

    before(async () => {
      engine = await launch(engineName, scratch);
      page = await engine.newPage(Viewport);
      await page.open(PagePath);
    });
    after(async () => { await engine?.close(); });

    test("window.Mondparallaxe.photo: each photo measured near the truth or refused with its reason", async () => {
      for (const c of Cases) {
        const r = await photo(c.file, c.opts);
        const where = `${c.name} (${c.file})`;
        assert.equal(r.foto, c.file, where);
        if (c.refused) {
          for (const part of c.refused) assert.ok(r.meldung.includes(part), `${where}: "${r.meldung}" names ${part}`);
          for (const field of ["rektaszension", "deklination", "unsicherheit", "sterne"])
            assert.equal(r[field], null, `${where}: no ${field}`);
          continue;
        }
        assert.equal(r.meldung, "", `${where}: ${r.meldung}`);
        // The EXIF blocks were written with these (the clock shifted by the zone).
        assert.deepEqual([r.datum, r.uhrzeit, r.breite, r.laenge], [...c.when, Berlin.breite, Berlin.laenge], where);
        if (c.position === false) continue;   // another instant than the renderer's: no truth to compare
        const t = truth[c.file];
        assert.ok(r.sterne >= 6, `${where}: ${r.sterne} stars`);
        const dRa = raArc(r.rektaszension, t.rektaszension, t.deklination);
        const dDec = r.deklination - t.deklination;
        assert.ok(Math.abs(dRa) <= 3 * r.unsicherheitRektaszension,
                  `${where}: right ascension off by ${dRa}°, σ ${r.unsicherheitRektaszension}°`);
        assert.ok(Math.abs(dDec) <= 3 * r.unsicherheitDeklination,
                  `${where}: declination off by ${dDec}°, σ ${r.unsicherheitDeklination}°`);
        // The combined figure is the quadratic mean of the two.
        assert.ok(Math.abs(r.unsicherheit - Math.hypot(r.unsicherheitRektaszension, r.unsicherheitDeklination) / Math.SQRT2) < 1e-9);
      }
    });

    test("Fotos öffnen …: the night's photos become the study, their views follow the charts and are the desktop's", async () => {
      await showForm();
      await page.fill("#foto-breite", "52.52");
      await page.fill("#foto-laenge", "13.40");
      await page.fill("#foto-zeitzone", "MEZ");
      await page.setFile("#fotos", Night.map((p) => file(p.name)));
      await page.waitFor(() => !document.getElementById("diagramme").hidden &&
                               window.Mondparallaxe.shown() === "mond", null, WaitMs);
      assert.equal(await page.text("#foto-liste"), "", "every photo gave a position");
      const seen = [];
      for (let k = 0; k < 2 + Night.length; k++) {
        const which = await shown();
        seen.push(which);
        if (which.startsWith("foto")) {
          const list = JSON.parse(await page.evaluate((w) => window.Mondparallaxe.scene(w), which));
          const title = list.items.find((i) => i.kind === "text").text;
          const photoName = Night.map((p) => p.name).find((n) => title.includes(`„${n}“`));
          assert.ok(photoName, `${which}: the title names a photo: ${title}`);
          const ref = referencePhoto(photoName, list, { breite: "52.52", laenge: "13.40", zeitzone: "MEZ" });
          assertSameList(list, ref.view, `${which} (${photoName})`);
          const image = list.items.find((i) => i.kind === "image");
          assert.ok(image, `${which}: the photo is in its view`);
          // The canvas shows the photo: a dark sky where the image stands.
          const sky = await page.evaluate((box) => {
            // Read through a copy: repeated reads of the page's own canvas
            // make the engine advise on the console.
            const c = document.getElementById("flaeche");
            const f = c.width / JSON.parse(window.Mondparallaxe.scene(window.Mondparallaxe.shown())).width;
            const copy = document.createElement("canvas");
            copy.width = copy.height = 1;
            const ctx = copy.getContext("2d", { willReadFrequently: true });
            ctx.drawImage(c, Math.round((box.x + 4) * f), Math.round((box.y + box.height / 2) * f), 1, 1, 0, 0, 1, 1);
            return ctx.getImageData(0, 0, 1, 1).data[0];
          }, image);
          assert.ok(sky < 100, `${which}: the photo's sky is dark on the canvas (${sky})`);
          const said = await page.text("#diagramm-text");
          assert.ok(said.startsWith(`Foto ${Number(which.slice(4)) + 1} von ${Night.length}`), said);
          assert.ok(said.includes("Gemessene Mitte des Mondes: Rektaszension"), said);
        }
        await page.click("#anderes");
      }
      assert.deepEqual(seen, ["mond", "effekt", "foto0", "foto1", "foto2", "foto3"]);
      assert.equal(await shown(), "mond", "after the last photo the first chart again");
      await page.click("#anderes");
      await page.click("#anderes");
      await axe("a photo's view");
      // Printed: the two worksheets, then a page per photo, all A4 landscape (297 x 210 mm).
      await page.evaluate(() => window.dispatchEvent(new Event("beforeprint")));
      const sheets = await page.evaluate(() => Promise.all([...document.querySelectorAll("#druck .seite img")]
        .map((i) => i.decode().then(() => [i.naturalWidth, i.naturalHeight, i.alt]))));
      assert.equal(sheets.length, 2 + Night.length);
      for (const [w, h, alt] of sheets) assert.ok(Math.abs(w / h - 297 / 210) < 0.01, `${alt}: ${w}x${h}`);
      assert.deepEqual(sheets.slice(2).map((s) => s[2]), Night.map((p, k) => `Foto-${k + 1}.png`));
      // The form holds the photos' observation: the first photo is the start.
      await page.click("#aendern");
      assert.equal(await page.value("#tag1"), "16");
      assert.equal(Number((await page.value("#breite")).replace(",", ".")), Berlin.breite);
    });

    test("a photo that lacks its zone: listed with its reason, the field asks, a wrong text is named under it", async () => {
      await showForm();
      for (const id of ["#foto-breite", "#foto-laenge", "#foto-zeitzone"]) await page.fill(id, "");
      await page.setFile("#fotos", [file("d-ohne.jpg"), file("text.jpg")]);
      await page.waitFor(() => document.getElementById("foto-liste").children.length === 2, null, WaitMs);
      const listed = await page.evaluate(() => [...document.getElementById("foto-liste").children].map((e) => e.textContent));
      assert.ok(listed[0].startsWith("„d-ohne.jpg“") && listed[0].includes("Zeitzone"), listed[0]);
      assert.ok(listed[1].includes("kein Foto im Format JPEG"), listed[1]);
      assert.ok(await visible("#eingabe"), "no study from a photo without a position");
      assert.ok((await page.text("#meldung")).length > 0, "the form says why");
      assert.equal(await page.evaluate(() => document.activeElement.id), "foto-zeitzone");
      // The site's message stands under the longitude, once that is left.
      const cases = [
        { fill: [["#foto-zeitzone", "Mars"]], left: "#foto-zeitzone", under: "foto-zeitzone", says: "„Mars“" },
        { fill: [["#foto-laenge", "13.40"]], left: "#foto-laenge", under: "foto-laenge", says: "Breite und Länge" },
        { fill: [["#foto-breite", "52.52"], ["#foto-laenge", "400"]], left: "#foto-laenge", under: "foto-laenge",
          says: "400" },
      ];
      for (const c of cases) {
        for (const [id, value] of c.fill) await page.fill(id, value);
        await page.focus(c.left);
        await page.focus("#breite");   // the field is left
        const message = await page.text(`#${c.under}-meldung`);
        assert.ok(message.includes(c.says), `${JSON.stringify(c.fill)}: "${message}"`);
        assert.equal(await page.evaluate((id) => document.getElementById(id).getAttribute("aria-invalid"), c.under), "true");
      }
      await axe("the form with a photo's reason");
      for (const [id, value] of [["#foto-zeitzone", "MEZ"], ["#foto-laenge", "13.40"]]) {
        await page.fill(id, value);
        await page.focus(id);
        await page.focus("#breite");
      }
      assert.equal(await page.text("#foto-zeitzone-meldung"), "");
      assert.equal(await page.text("#foto-laenge-meldung"), "");
    });

    test("nothing leaves the page, and the console stays empty", async () => {
      assert.deepEqual(page.outside, []);
      if (page.console === null) return;  // WebKitWebDriver offers no console log
      assert.deepEqual(page.console, [], page.console.join("\n"));
    });
  });
}

after(() => fs.rmSync(scratch, { recursive: true, force: true }));
