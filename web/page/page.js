// SPDX-License-Identifier: GPL-3.0-or-later
// The page's own part: it shows the form, passes texts, files and keys to the
// WebAssembly, paints the drawing lists it gets back on a canvas and offers
// downloads. Every check, number and layout comes from the C++ below.
"use strict";
performance.mark("mond-skript");  // for the page's benchmark: the browser's share ends here

var Module = {
  // The WebAssembly is in this file, gzipped and as base64
  // (web/page/pack_wasm.py): it is unpacked and compiled from those bytes.
  // The loader of emscripten would first try to fetch its data: address,
  // which the page's own policy refuses, and log that refusal.
  // A browser that cannot (no DecompressionStream, no WebAssembly, damaged
  // bytes) is told so on the page.
  instantiateWasm: function (imports, done) {
    const unpacked = function () {
      /* global mondWasmGzip: set in the loader's script before it calls this */
      const text = atob(mondWasmGzip);
      const packed = new Uint8Array(text.length);
      for (let i = 0; i < text.length; i++) packed[i] = text.charCodeAt(i);
      return new Response(new Blob([packed]).stream().pipeThrough(new DecompressionStream("gzip")))
        .arrayBuffer();
    };
    new Promise(function (resolve) { resolve(unpacked()); })
      .then(function (bytes) { return WebAssembly.instantiate(bytes, imports); })
      .then(function (r) { done(r.instance, r.module); })
      .catch(function (e) { window.MondSeite.failed(e, true); });
    return {};
  },
  onRuntimeInitialized: function () { window.MondSeite.start(); },
  // The WebAssembly stopped (it also throws, and the page's handler says so).
  onAbort: function () { document.documentElement.dataset.bereit = "fehler"; },
};

// A failure nothing else catches: the WebAssembly stopped, or a fault of
// this script. The page says so instead of standing still without a word.
window.addEventListener("error", function (e) {
  if (!e.filename || e.filename === location.href) window.MondSeite.failed(e.error || e.message, false);
});
window.addEventListener("unhandledrejection", function (e) { window.MondSeite.failed(e.reason, false); });

window.MondSeite = (function () {
  const FontFamily = "MondDiagramm";
  const PointsPerPx = 72 / 96;        // CSS: 96 px to the inch, 72 points
  const ListFontPoints = 10;          // the lists' standard text size
  const FieldSeparator = "\x1F";      // between the form's texts on their way in
  const Dash = { solid: [], dashed: [8, 5], dotted: [2, 4] };
  // The desktop export's file names; both tables come in one archive, as a
  // browser keeps only the first of two downloads started by one click.
  const ChartFiles = { mond: "Mondbewegung.png", effekt: "Parallaxe-Effekt.png" };
  const TableFiles = { Mondbahn: "Mondbahn.csv", "Parallaxe-Effekt": "Parallaxe-Effekt.csv" };
  const TablesArchive = "Tabellen.zip";
  const PrintScale = 2;  // worksheet points of 1/96 inch to canvas pixels: 192 dpi
  // The chart font's own metrics (font units), put here when the page is
  // assembled: every engine lays the charts out on the same cell.
  const FontMetrics = @@FONTMETRICS@@;
  // A chart is never shown smaller than its text at this many CSS pixels:
  // on a phone it is panned instead.
  const LeastTextPx = 9;
  const StoreKey = "Mondparallaxe.Eingaben";  // what was typed, kept for a reload

  const decoder = new TextDecoder("utf-8", { ignoreBOM: true });  // a table's BOM is its own
  let page = 0;          // the C++ side's handle
  let shown = "mond";    // the chart on the canvas
  let cell = null;       // the font's text cell at ListFontPoints
  let lists = {};        // drawing lists of the current study and frame, by chart
  let facts = {};        // the charts' values as sentences, by chart
  let studied = false;

  const $ = (id) => document.getElementById(id);
  // The chart font starts loading at once, while the WebAssembly compiles.
  const fontReady = document.fonts.load(fontOf(ListFontPoints, false));
  const scaledFont = (units, points) => units * points / PointsPerPx / FontMetrics.unitsPerEm;

  // ----- calls into the WebAssembly -----
  function bytesAt(ptr) {
    const heap = Module.HEAPU8;
    let end = ptr;
    while (heap[end] !== 0) end++;
    return heap.slice(ptr, end);
  }
  function call(name, ...args) {
    const held = [];
    const values = args.map((a) => {
      if (typeof a !== "string") return a;
      const size = Module.lengthBytesUTF8(a) + 1;
      const ptr = Module._malloc(size);
      Module.stringToUTF8(a, ptr, size);
      held.push(ptr);
      return ptr;
    });
    try {
      return bytesAt(Module["_" + name](page, ...values));
    } finally {
      held.forEach((p) => Module._free(p));
    }
  }
  const text = (name, ...args) => decoder.decode(call(name, ...args));
  const json = (name, ...args) => JSON.parse(text(name, ...args));

  function formTexts() { return fieldIds.map((id) => $(id).value).join(FieldSeparator); }
  function options() { return [$("kontrast").checked ? 1 : 0, $("j2000").checked ? 1 : 0]; }

  // ----- the form -----
  // The fields in the dialogue's order, under its headings; the texts come
  // from the C++ side, which checks them.
  let fieldIds = [];
  let shippedForm = null;  // the shipped example, as the page opened
  function buildForm(form) {
    const place = $("felder");
    let set = null;
    for (const f of form.felder) {
      if (!set || set.dataset.ueberschrift !== f.ueberschrift) {
        set = document.createElement("fieldset");
        set.dataset.ueberschrift = f.ueberschrift;
        const legend = document.createElement("legend");
        legend.textContent = f.ueberschrift + ":";
        set.appendChild(legend);
        place.appendChild(set);
      }
      const row = document.createElement("div");
      row.className = "feld";
      // The message stands under its field and is read out with it.
      row.innerHTML = '<label></label><input inputmode="decimal" autocomplete="off">' +
                      '<span class="meldung"></span>';
      row.children[0].textContent = f.frage;
      row.children[0].htmlFor = f.id;
      row.children[1].id = f.id;
      row.children[1].setAttribute("aria-describedby", f.id + "-meldung");
      row.children[1].setAttribute("aria-invalid", "false");
      row.children[2].id = f.id + "-meldung";
      // Clocks take ":", right ascensions "h m s", and latitudes, longitudes
      // and declinations a minus: a keypad of digits lacks them.
      if (/^(uhrzeit\d|ra\d|dek\d|breite|laenge)$/.test(f.id)) row.children[1].inputMode = "text";
      set.appendChild(row);
      row.children[1].addEventListener("blur", () => checkLeft(f.id));
      row.children[1].addEventListener("input", keepTyped);
    }
    fieldIds = form.felder.map((f) => f.id);
  }

  function showProblem(id, message) {
    $(id + "-meldung").textContent = message;
    $(id).setAttribute("aria-invalid", message ? "true" : "false");
  }

  // A date's day, month and year are checked together: the day's message
  // names a date that does not exist.
  function checkLeft(id) {
    const group = /^(tag|monat|jahr)(\d)$/.exec(id);
    const ids = group ? ["tag", "monat", "jahr"].map((f) => f + group[2]) : [id];
    const texts = formTexts();
    for (const f of ids) {
      if (f !== id && $(f).value === "" ) continue;  // not yet typed: no message yet
      showProblem(f, text("mond_field_problem", f, texts));
    }
  }

  function fillForm(form) {
    for (const f of form.felder) {
      $(f.id).value = f.text;
      showProblem(f.id, "");
    }
    $("j2000").checked = form.aequinoktium === "J2000";
  }

  // ----- what was typed, kept in this page's storage -----
  function storage() {
    try { return window.localStorage; } catch (e) { return null; }  // storage may be off
  }
  function keepTyped() {
    const kept = { felder: {}, kontrast: $("kontrast").checked, j2000: $("j2000").checked };
    for (const id of fieldIds) kept.felder[id] = $(id).value;
    try { storage()?.setItem(StoreKey, JSON.stringify(kept)); } catch (e) { /* full or off */ }
  }
  function restoreTyped() {
    let kept = null;
    try { kept = JSON.parse(storage()?.getItem(StoreKey) || "null"); } catch (e) { kept = null; }
    if (!kept || typeof kept.felder !== "object") return;
    for (const id of fieldIds) if (typeof kept.felder[id] === "string") $(id).value = kept.felder[id];
    $("kontrast").checked = kept.kontrast === true;
    $("j2000").checked = kept.j2000 === true;
  }
  function forgetTyped() {
    try { storage()?.removeItem(StoreKey); } catch (e) { /* off */ }
    fillForm(shippedForm);
    $("kontrast").checked = false;
    $("meldung").textContent = "Die gespeicherten Eingaben sind gelöscht; das Beispiel steht wieder im Formular.";
  }

  function afterStudy(outcome) {
    $("meldung").textContent = outcome.ok ? "" : outcome.message;
    if (!outcome.ok) return outcome;
    studied = true;
    lists = {};
    facts = {};
    shown = "mond";
    showCharts();
    // The form takes the study's texts (a file's, say) and is kept for a
    // reload once the chart is there; the form is hidden meanwhile.
    const form = json("mond_form");
    setTimeout(() => { fillForm(form); keepTyped(); }, 0);
    if (performance.getEntriesByName("mond-erstes-diagramm").length === 0)
      performance.mark("mond-erstes-diagramm");  // for the page's benchmark
    return outcome;
  }

  function studyForm() {
    const texts = formTexts();
    for (const id of fieldIds) showProblem(id, text("mond_field_problem", id, texts));
    return afterStudy(json("mond_study_form", texts, ...options()));
  }

  function studyFileBytes(bytes, name) {
    const ptr = Module._malloc(Math.max(1, bytes.length));
    Module.HEAPU8.set(bytes, ptr);
    try {
      return afterStudy(json("mond_study_file", ptr, bytes.length, name, ...options()));
    } finally {
      Module._free(ptr);
    }
  }

  // ----- the charts -----
  // The cell from the font's own metrics, never from a browser's measure:
  // the advance rounded, the line from the top of the ascender to the
  // bottom of the descender, whole pixels that hold every glyph.
  function fontCell(points) {
    return { width: Math.round(scaledFont(FontMetrics.advance, points)),
             height: Math.ceil(scaledFont(FontMetrics.ascender + FontMetrics.descender, points)),
             points,
             advanceMilli: Math.round(scaledFont(FontMetrics.advance, points) * 1000) };
  }
  function fontOf(points, bold) {
    return (bold ? "bold " : "") + (points / PointsPerPx) + "px " + FontFamily;
  }

  function sceneFor(which, frame) {
    if (isPhotoView(which)) return photoScene(which, frame);
    const t = text("mond_scene", which, frame.width, frame.height, cell.width, cell.height,
                   cell.points, cell.advanceMilli);
    return t ? JSON.parse(t) : null;
  }

  function currentList() {
    const stage = $("buehne");
    const frame = { width: Math.floor(stage.clientWidth), height: Math.floor(stage.clientHeight) };
    const key = shown + " " + frame.width + "x" + frame.height;
    if (!lists[key]) lists[key] = sceneFor(shown, frame);
    return lists[key];
  }

  function showCharts() {
    $("eingabe").hidden = true;
    $("diagramme").hidden = false;
    paint();
    $("flaeche").focus();
  }

  // A list laid out larger than the window is shown scaled down whole, but
  // never with its text below LeastTextPx: then the stage pans it.
  function chartScale(list, stage) {
    const fit = Math.min(1, stage.clientWidth / list.width, stage.clientHeight / list.height);
    return Math.max(fit, Math.min(1, LeastTextPx / (list.cell.points / PointsPerPx)));
  }

  function paint() {
    if (!studied || $("diagramme").hidden) return;
    const c = $("flaeche");
    const list = currentList();
    if (!list) return;
    const ratio = window.devicePixelRatio || 1;
    const scale = chartScale(list, $("buehne"));
    const cssWidth = Math.floor(list.width * scale);
    const cssHeight = Math.floor(list.height * scale);
    c.style.width = cssWidth + "px";
    c.style.height = cssHeight + "px";
    c.width = Math.round(cssWidth * ratio);
    c.height = Math.round(cssHeight * ratio);
    render(c.getContext("2d"), list, ratio * scale);
    describe(list);
  }

  // The chart as text beside the canvas, for a screen reader: its title and
  // every text it shows but the axes' numbers. The live region reads it out
  // when the chart changes.
  function describe(list) {
    const texts = list.items.filter((i) => i.kind === "text" && i.role !== "tickLabel" &&
                                           i.role !== "axisTitle")
      .map((i) => i.text.trim()).filter((t) => t !== "");
    const title = isPhotoView(shown) ? photoTitle(shown)
      : shown === "mond" ? "Diagramm Mondbewegung" : "Diagramm Parallaxe-Effekt";
    const said = [title + "."].concat(facts[shown] || [], texts).join("\n");
    const c = $("flaeche");
    c.setAttribute("aria-label", title);
    if ($("diagramm-text").textContent !== said) $("diagramm-text").textContent = said;
    if (!facts[shown]) setTimeout(addFacts, 0);
  }

  // What the C++ side says of the chart beyond its texts (the values at the
  // instant of interest). It makes the study again: after the chart is shown.
  function addFacts() {
    if (!studied || facts[shown]) return;
    const t = isPhotoView(shown) ? photoFacts(shown)
      : typeof Module._mond_chart_text === "function" ? text("mond_chart_text", shown) : "";
    facts[shown] = t ? t.split("\n") : [];
    const list = currentList();
    if (list && !$("diagramme").hidden) describe(list);
  }

  // A text's box as the layout counts it: characters times the advance
  // (or the cell), scaled from the cell's size to the text's; a part of a
  // point still covers it.
  function alignedBox(t, list) {
    const c = list.cell;
    const scaled = t.fontSize > 0 && t.fontSize !== c.points && c.points > 0;
    let milli = [...t.text].length * (c.advanceMilli > 0 ? c.advanceMilli : c.width * 1000);
    if (scaled) milli = Math.trunc(milli * t.fontSize / c.points);
    const w = Math.trunc((milli + 999) / 1000);
    const h = scaled ? Math.trunc(c.height * t.fontSize / c.points) : c.height;
    let left = t.at[0];
    if (t.anchor[0] === "centre") left -= Math.trunc(w / 2);
    else if (t.anchor[0] === "right") left -= w;
    let top = t.at[1] - h;
    if (t.anchor[1] === "middle") top = t.at[1] - Math.trunc(h / 2);
    else if (t.anchor[1] === "top") top = t.at[1];
    return { left, top, width: w, height: h };
  }

  function stroke(ctx, points, width, pattern, colour) {
    ctx.save();
    ctx.strokeStyle = colour;
    ctx.lineWidth = width;
    ctx.setLineDash(Dash[pattern] || []);
    ctx.lineCap = width > 1 ? "round" : "butt";
    ctx.lineJoin = "round";
    // Thin lines on pixel centres, as the surface paints them.
    const o = width % 2 === 1 ? 0.5 : 0;
    ctx.beginPath();
    points.forEach(([x, y], k) => (k === 0 ? ctx.moveTo(x + o, y + o) : ctx.lineTo(x + o, y + o)));
    ctx.stroke();
    ctx.restore();
  }

  function marker(ctx, m) {
    const [x, y] = m.at;
    const s = m.size;
    ctx.save();
    ctx.fillStyle = m.fill;
    ctx.strokeStyle = m.outline;
    ctx.lineWidth = m.outlineWidth;
    ctx.beginPath();
    if (m.shape === "dot") {
      const h = (s - 1) / 2;
      ctx.fillRect(x - h, y - h, s, s);
      ctx.restore();
      return;
    }
    if (m.shape === "disc") ctx.arc(x + 0.5, y + 0.5, s, 0, 2 * Math.PI);
    else if (m.shape === "square") ctx.rect(x - s + 0.5, y - s + 0.5, 2 * s, 2 * s);
    else {
      ctx.moveTo(x + 0.5, y - s + 0.5);
      ctx.lineTo(x + s + 0.5, y + 0.5);
      ctx.lineTo(x + 0.5, y + s + 0.5);
      ctx.lineTo(x - s + 0.5, y + 0.5);
      ctx.closePath();
    }
    ctx.fill();
    ctx.stroke();
    ctx.restore();
  }

  function textItem(ctx, t, list) {
    const box = alignedBox(t, list);
    if (t.background) {
      ctx.fillStyle = t.background;
      ctx.fillRect(box.left, box.top, box.width, box.height);
    }
    // Control characters have no picture.
    const chars = [...t.text].filter((ch) => ch >= " " && ch !== "\x7f");
    if (chars.length === 0) return;
    ctx.fillStyle = t.colour;
    ctx.font = fontOf(t.fontSize > 0 ? t.fontSize : list.cell.points, t.bold);
    ctx.textAlign = "left";
    ctx.textBaseline = "alphabetic";
    const ascent = scaledFont(FontMetrics.ascender, t.fontSize > 0 ? t.fontSize : list.cell.points);
    const y = box.top + Math.min(ascent, box.height);
    // Every character exactly one cell of the box, as the layout counted it.
    const pitch = box.width / [...t.text].length;
    chars.forEach((ch, k) => ctx.fillText(ch, box.left + k * pitch, y));
  }

  // Paints a drawing list; one surface point is scale device pixels.
  function render(ctx, list, scale) {
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = "#ffffff";
    ctx.fillRect(0, 0, ctx.canvas.width, ctx.canvas.height);
    ctx.setTransform(scale, 0, 0, scale, 0, 0);
    for (const item of list.items) {
      switch (item.kind) {
        case "clear":
          ctx.fillStyle = item.colour;
          ctx.fillRect(0, 0, list.width, list.height);
          break;
        case "line":
          stroke(ctx, [item.from, item.to], item.width, item.pattern, item.colour);
          break;
        case "polyline":
          stroke(ctx, item.points, item.width, item.pattern, item.colour);
          break;
        case "box":
          ctx.fillStyle = item.fill;
          ctx.fillRect(item.x, item.y, item.width, item.height);
          if (item.frame) {
            ctx.strokeStyle = item.frame;
            ctx.lineWidth = 1;
            ctx.setLineDash([]);
            ctx.strokeRect(item.x + 0.5, item.y + 0.5, item.width - 1, item.height - 1);
          }
          break;
        case "marker":
          marker(ctx, item);
          break;
        case "text":
          textItem(ctx, item, list);
          break;
        case "image":
          photoItem(ctx, item, list);
          break;
      }
    }
  }

  function otherChart() {
    shown = nextView(shown);
    paint();
  }

  function changeInput() {
    $("diagramme").hidden = true;
    $("eingabe").hidden = false;
    $("breite").focus();
  }

  // ----- downloads and print -----
  function download(name, blob) {
    const a = document.createElement("a");
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 0);
  }
  function saveImage() {
    $("flaeche").toBlob((b) => download(ChartFiles[shown] || photoFileName(shown), b), "image/png");
  }
  // Named from its observation, so that a class's files can be told apart.
  function measurementFileName() {
    const name = typeof Module._mond_measurement_file_name === "function"
      ? text("mond_measurement_file_name") : "";
    return name || "Messwerte.csv";
  }
  function saveMeasurements() {
    const bytes = call("mond_measurement_file");
    download(measurementFileName(), new Blob([bytes], { type: "text/csv" }));
  }
  function saveTables() {
    const files = Object.keys(TableFiles).map((name) => ({ name: TableFiles[name],
                                                         bytes: call("mond_table", name) }));
    download(TablesArchive, new Blob([storedZip(files)], { type: "application/zip" }));
  }

  // ----- a zip archive of stored (uncompressed) files -----
  const CrcTable = (() => {
    const t = new Uint32Array(256);
    for (let n = 0; n < 256; n++) {
      let c = n;
      for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      t[n] = c >>> 0;
    }
    return t;
  })();
  function crc32(bytes) {
    let c = 0xffffffff;
    for (const b of bytes) c = CrcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  }
  // The archive's date: the DOS form of the moment it is made.
  function dosTime(d) {
    return { time: (d.getHours() << 11) | (d.getMinutes() << 5) | (d.getSeconds() >> 1),
             date: ((d.getFullYear() - 1980) << 9) | ((d.getMonth() + 1) << 5) | d.getDate() };
  }
  function storedZip(files) {
    const utf8 = new TextEncoder();
    const when = dosTime(new Date());
    const parts = [];
    const central = [];
    let offset = 0;
    for (const f of files) {
      const name = utf8.encode(f.name);
      const crc = crc32(f.bytes);
      const local = new DataView(new ArrayBuffer(30));
      // Local header: version 2.0, UTF-8 names (bit 11), stored.
      [[0, 0x04034b50, 4], [4, 20, 2], [6, 0x0800, 2], [8, 0, 2], [10, when.time, 2],
       [12, when.date, 2], [14, crc, 4], [18, f.bytes.length, 4], [22, f.bytes.length, 4],
       [26, name.length, 2], [28, 0, 2]]
        .forEach(([at, v, n]) => (n === 4 ? local.setUint32(at, v, true) : local.setUint16(at, v, true)));
      const entry = new DataView(new ArrayBuffer(46));
      [[0, 0x02014b50, 4], [4, 20, 2], [6, 20, 2], [8, 0x0800, 2], [10, 0, 2], [12, when.time, 2],
       [14, when.date, 2], [16, crc, 4], [20, f.bytes.length, 4], [24, f.bytes.length, 4],
       [28, name.length, 2], [30, 0, 2], [32, 0, 2], [34, 0, 2], [36, 0, 2], [38, 0, 4],
       [42, offset, 4]]
        .forEach(([at, v, n]) => (n === 4 ? entry.setUint32(at, v, true) : entry.setUint16(at, v, true)));
      parts.push(new Uint8Array(local.buffer), name, f.bytes);
      central.push(new Uint8Array(entry.buffer), name);
      offset += 30 + name.length + f.bytes.length;
    }
    const size = central.reduce((n, p) => n + p.length, 0);
    const end = new DataView(new ArrayBuffer(22));
    [[0, 0x06054b50, 4], [4, 0, 2], [6, 0, 2], [8, files.length, 2], [10, files.length, 2],
     [12, size, 4], [16, offset, 4], [20, 0, 2]]
      .forEach(([at, v, n]) => (n === 4 ? end.setUint32(at, v, true) : end.setUint16(at, v, true)));
    return new Blob([...parts, ...central, new Uint8Array(end.buffer)]);
  }

  // One worksheet page per chart, as the export's PDF lays it out: A4
  // landscape, head with lines to fill in, the observation, chart and foot.
  function preparePrint() {
    const place = $("druck");
    place.textContent = "";
    if (!studied) return;
    ["mond", "effekt"].forEach((which, i) => {
      const t = text("mond_worksheet", which, cell.width, cell.height, cell.points,
                     cell.advanceMilli, i + 1);
      if (!t) return;
      place.appendChild(printedSheet(JSON.parse(t), ChartFiles[which]));
    });
    photoSheets(place);
  }

  // A printed page: the list painted at the print's scale, as an image.
  function printedSheet(list, alt) {
    const c = document.createElement("canvas");
    c.width = list.width * PrintScale;
    c.height = list.height * PrintScale;
    render(c.getContext("2d"), list, PrintScale);
    const sheet = document.createElement("section");
    sheet.className = "seite";
    const img = document.createElement("img");
    img.alt = alt;
    img.src = c.toDataURL("image/png");
    sheet.append(img);
    return sheet;
  }

  // ----- photos -----
  // The browser decodes each photo; the C++ side reads its EXIF, turns it by
  // its Orientation, measures it and lays out its view. The photos' views
  // follow the two charts when the keys step through them.
  const PhotoFieldIds = ["foto-breite", "foto-laenge", "foto-zeitzone"];
  const PhotoPrefix = "foto";
  let photoPictures = {};  // each view's preview as a canvas to draw from, by view

  const isPhotoView = (which) => typeof which === "string" && which.startsWith(PhotoPrefix);
  const photoIndex = (which) => Number(which.slice(PhotoPrefix.length));
  const photoViewCount = () => (studied ? Module._mond_photo_views(page) : 0);
  const photoTitle = (which) => "Foto " + (photoIndex(which) + 1) + " von " + photoViewCount();
  const photoFileName = (which) => "Foto-" + (photoIndex(which) + 1) + ".png";
  function photoFacts(which) { return text("mond_photo_text", photoIndex(which)); }

  // The charts, then each photo's view, then the charts again.
  function nextView(current) {
    const views = ["mond", "effekt"];
    for (let k = 0; k < photoViewCount(); k++) views.push(PhotoPrefix + k);
    return views[(views.indexOf(current) + 1) % views.length];
  }

  function photoScene(which, frame) {
    const k = photoIndex(which);
    const t = text("mond_photo_scene", k, frame.width, frame.height, cell.width, cell.height,
                   cell.points, cell.advanceMilli);
    if (!t) return null;
    const list = JSON.parse(t);
    list.photo = k;
    return list;
  }

  // The preview's grey pixels as a canvas, made once per view.
  function photoPicture(k, item) {
    const key = k + " " + item.pixelWidth + "x" + item.pixelHeight;
    if (photoPictures[key]) return photoPictures[key];
    const ptr = Module._mond_photo_pixels(page, k);
    if (!ptr || item.pixelWidth <= 0 || item.pixelHeight <= 0) return null;
    const grey = Module.HEAPU8.subarray(ptr, ptr + item.pixelWidth * item.pixelHeight);
    const picture = document.createElement("canvas");
    picture.width = item.pixelWidth;
    picture.height = item.pixelHeight;
    const ctx = picture.getContext("2d");
    const data = ctx.createImageData(item.pixelWidth, item.pixelHeight);
    for (let i = 0, j = 0; i < grey.length; i++, j += 4) {
      data.data[j] = data.data[j + 1] = data.data[j + 2] = grey[i];
      data.data[j + 3] = 255;
    }
    ctx.putImageData(data, 0, 0);
    photoPictures = { [key]: picture, ...photoPictures };
    return picture;
  }

  function photoItem(ctx, item, list) {
    const picture = list.photo === undefined ? null : photoPicture(list.photo, item);
    if (!picture) return;
    ctx.save();
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = "high";
    ctx.drawImage(picture, item.x, item.y, item.width, item.height);
    ctx.restore();
  }

  // The browser must not turn the photo by its EXIF Orientation: the C++
  // side does, as the desktop does. In the copy the browser decodes, the
  // EXIF segment is renamed, so no engine finds an orientation to apply.
  function withoutExif(bytes) {
    const copy = bytes.slice();
    let at = 2;
    while (at + 4 <= copy.length && copy[at] === 0xff) {
      const marker = copy[at + 1];
      if (marker === 0xff) { at++; continue; }
      if (marker === 0xda || marker === 0xd9) break;
      const length = (copy[at + 2] << 8) | copy[at + 3];
      if (marker === 0xe1 && copy[at + 4] === 0x45 && copy[at + 5] === 0x78 && copy[at + 6] === 0x69 &&
          copy[at + 7] === 0x66) copy[at + 4] = 0x58;   // "Exif" -> "Xxif"
      at += 2 + length;
    }
    return copy;
  }

  // The photo decoded at width x height into the WebAssembly's memory as
  // grey, one byte a pixel (the caller frees it); 0 when it cannot be.
  async function decodeGrey(bytes, width, height, scaled) {
    let bitmap = null;
    try {
      const blob = new Blob([withoutExif(bytes)], { type: "image/jpeg" });
      const how = { colorSpaceConversion: "none", premultiplyAlpha: "none" };
      if (scaled) Object.assign(how, { resizeWidth: width, resizeHeight: height, resizeQuality: "high" });
      bitmap = await createImageBitmap(blob, how);
      if (bitmap.width !== width || bitmap.height !== height) return 0;
      const canvas = document.createElement("canvas");
      canvas.width = width;
      canvas.height = height;
      const ctx = canvas.getContext("2d", { willReadFrequently: true });
      ctx.drawImage(bitmap, 0, 0);
      const rgba = ctx.getImageData(0, 0, width, height).data;
      canvas.width = canvas.height = 0;   // its memory goes at once
      const ptr = Module._malloc(width * height);
      if (!ptr) return 0;
      const grey = Module.HEAPU8.subarray(ptr, ptr + width * height);
      // Luma weights of 11:16:5 (sum 32): a grey photo keeps its values.
      for (let i = 0, j = 0; i < grey.length; i++, j += 4)
        grey[i] = (rgba[j] * 11 + rgba[j + 1] * 16 + rgba[j + 2] * 5) >> 5;
      return ptr;
    } catch (e) {
      return 0;   // the C++ side names the photo that could not be decoded
    } finally {
      if (bitmap) bitmap.close();
    }
  }

  // One photo through the C++ side: plan, decode, measure. `how` is
  // mond_photo_add (kept for the study) or mond_photo_measure (let go).
  async function measurePhoto(how, bytes, fileBytes, name, settings) {
    const j2000 = $("j2000").checked ? 1 : 0;
    const at = Module._malloc(Math.max(1, bytes.length));
    Module.HEAPU8.set(bytes, at);
    let grey = 0;
    try {
      const plan = json("mond_photo_plan", at, bytes.length, settings);
      let width = 0;
      let height = 0;
      if (plan.decode) {
        const stated = jpegSize(bytes);
        grey = await decodeGrey(bytes, plan.width, plan.height,
                                !stated || stated[0] !== plan.width || stated[1] !== plan.height);
        if (grey) [width, height] = [plan.width, plan.height];
      }
      return json(how, at, bytes.length, fileBytes, name, settings, j2000, grey, width, height);
    } finally {
      Module._free(at);
      if (grey) Module._free(grey);
    }
  }

  // The width and height a JPEG's frame header states.
  function jpegSize(b) {
    let at = 2;
    while (at + 9 <= b.length && b[at] === 0xff) {
      const m = b[at + 1];
      if (m === 0xff) { at++; continue; }
      if (m >= 0xc0 && m <= 0xcf && m !== 0xc4 && m !== 0xc8 && m !== 0xcc)
        return [(b[at + 7] << 8) | b[at + 8], (b[at + 5] << 8) | b[at + 6]];
      if (m === 0xda || m === 0xd9) return null;
      at += 2 + ((b[at + 2] << 8) | b[at + 3]);
    }
    return null;
  }

  function photoSettings(extra) {
    return PhotoFieldIds.map((id) => $(id).value).concat([extra || ""]).join(FieldSeparator);
  }

  // The site's two fields are checked together; the message stands under the longitude.
  function checkPhotoField(id) {
    const zone = id === "foto-zeitzone";
    const message = text("mond_photo_field_problem", zone ? "zeitzone" : "ort", photoSettings());
    if (zone) { showProblem(id, message); return message; }
    if (id === "foto-breite" && $("foto-laenge").value === "" && message) return message;  // not yet typed
    showProblem("foto-laenge", message);
    $("foto-breite").setAttribute("aria-invalid", message ? "true" : "false");
    return message;
  }

  // A file larger than the C++ side reads (its PagePhotoFileBytes) is not
  // read at all: its size alone gives the reason.
  const PhotoFileLimit = 200 * 1024 * 1024;
  async function fileBytes(f) {
    return f.size > PhotoFileLimit ? new Uint8Array(0) : new Uint8Array(await f.arrayBuffer());
  }

  async function openPhotos(files) {
    const problems = PhotoFieldIds.map(checkPhotoField).filter((m) => m);
    const list = $("foto-liste");
    list.textContent = "";
    if (problems.length > 0) {
      $("meldung").textContent = problems[0];
      return null;
    }
    $("meldung").textContent = "Die Fotos werden gemessen …";
    Module._mond_photo_forget(page);
    const results = [];
    for (const f of files) {
      const bytes = await fileBytes(f);
      results.push(await measurePhoto("mond_photo_add", bytes, f.size, f.name, photoSettings()));
    }
    // Each photo that gives no position, with its reason.
    for (const r of results) {
      if (!r.meldung) continue;
      const item = document.createElement("li");
      item.textContent = "„" + r.foto + "“: " + r.meldung;
      list.appendChild(item);
    }
    const outcome = json("mond_photo_study", ...options());
    photoPictures = {};
    if (outcome.ok) {
      afterStudy(outcome);
    } else {
      $("meldung").textContent = outcome.message;
      // A photo that lacks its zone or site: the field that asks for it.
      const asks = results.find((r) => /Zeitzone|Ort/.test(r.meldung || ""));
      if (asks) $(/Zeitzone/.test(asks.meldung) ? "foto-zeitzone" : "foto-breite").focus();
    }
    return { fotos: results, ok: outcome.ok, meldung: outcome.message };
  }

  // For scripts: one photo's measurement as a plain object, the page unchanged.
  async function measurePhotoBytes(bytes, opts) {
    const o = opts || {};
    const b = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
    const ort = o.ort === undefined || o.ort === null ? "" : String(o.ort);
    const zone = o.zeitzone === undefined || o.zeitzone === null ? "" : String(o.zeitzone);
    const settings = ["", "", zone, ort].join(FieldSeparator);
    return measurePhoto("mond_photo_measure", b, b.length, String(o.name || "Foto"), settings);
  }

  // A printed page per photo after the two worksheets.
  function photoSheets(place) {
    for (let k = 0; k < photoViewCount(); k++) {
      const t = text("mond_photo_sheet", k, cell.width, cell.height, cell.points, cell.advanceMilli);
      if (!t) continue;
      const list = JSON.parse(t);
      list.photo = k;
      place.appendChild(printedSheet(list, photoFileName(PhotoPrefix + k)));
    }
  }

  function wirePhotos() {
    $("fotos-knopf").addEventListener("click", () => $("fotos").click());
    $("fotos").addEventListener("change", async () => {
      const files = [...$("fotos").files];
      $("fotos").value = "";
      if (files.length > 0) await openPhotos(files);
    });
    for (const id of PhotoFieldIds) {
      $(id).addEventListener("blur", () => checkPhotoField(id));
    }
  }

  // ----- keys -----
  // The desktop's keys act on the chart only while it has the focus: on a
  // button, Enter and Space press the button. Esc leaves the charts from
  // anywhere in them.
  function onChartKey(e) {
    if (e.ctrlKey || e.metaKey || e.altKey) return;  // the browser's own shortcuts
    if (["Shift", "Control", "Alt", "Meta", "CapsLock", "Tab", "Escape"].includes(e.key)) return;
    // Arrows and page keys pan a chart larger than its stage.
    if (/^(Arrow|Page|Home|End)/.test(e.key) && pans()) return;
    e.preventDefault();
    if (e.key === "s") saveImage();
    else if (e.key === "m") saveMeasurements();
    else otherChart();  // any other key, as on the desktop
  }
  function onViewKey(e) {
    if (e.key !== "Escape" || e.ctrlKey || e.metaKey || e.altKey) return;
    e.preventDefault();
    changeInput();
  }
  function pans() {
    const stage = $("buehne");
    return stage.scrollWidth > stage.clientWidth || stage.scrollHeight > stage.clientHeight;
  }

  function wire() {
    $("formular").addEventListener("submit", (e) => { e.preventDefault(); studyForm(); });
    $("datei-knopf").addEventListener("click", () => $("datei").click());
    $("datei").addEventListener("change", async () => {
      const f = $("datei").files[0];
      if (!f) return;
      const part = f.slice(0, Module._mond_file_limit());
      studyFileBytes(new Uint8Array(await part.arrayBuffer()), f.name);
      $("datei").value = "";
    });
    $("anderes").addEventListener("click", otherChart);
    $("aendern").addEventListener("click", changeInput);
    $("bild").addEventListener("click", saveImage);
    $("messwerte").addEventListener("click", saveMeasurements);
    $("tabellen").addEventListener("click", saveTables);
    $("drucken").addEventListener("click", () => { preparePrint(); window.print(); });
    $("vergessen").addEventListener("click", forgetTyped);
    wirePhotos();
    for (const id of ["kontrast", "j2000"]) $(id).addEventListener("change", keepTyped);
    window.addEventListener("beforeprint", preparePrint);
    $("flaeche").addEventListener("keydown", onChartKey);
    $("diagramme").addEventListener("keydown", onViewKey);
    window.addEventListener("resize", paint);
    if (window.matchMedia) {
      // A window moved to a screen of another pixel ratio is painted anew.
      const watch = () => window.matchMedia("(resolution: " + window.devicePixelRatio + "dppx)")
        .addEventListener("change", () => { paint(); watch(); }, { once: true });
      watch();
    }
  }

  // For scripts and tests: the same steps as the form and the buttons.
  const api = {
    study(csvText, opts) {
      const o = opts || {};
      $("kontrast").checked = o.farben === "kontrast";
      $("j2000").checked = o.aequinoktium === "J2000";
      return studyFileBytes(new TextEncoder().encode(String(csvText)), "Messdatei.csv");
    },
    table(name) { return studied && TableFiles[name] ? text("mond_table", name) : ""; },
    // The list on the canvas's stage, or laid out for a frame of width x height.
    scene(which, width, height) {
      if (!studied || (which !== "mond" && which !== "effekt" && !isPhotoView(which))) return "";
      if (width > 0 && height > 0) return JSON.stringify(sceneFor(which, { width, height }));
      const before = shown;
      shown = which;
      const list = currentList();
      shown = before;
      return JSON.stringify(list);
    },
    shown() { return shown; },
    photo(bytes, opts) { return measurePhotoBytes(bytes, opts); },
    cell() { return cell; },
  };

  // Said where it is always seen, above the form and the charts.
  function failed(reason, loading) {
    const why = reason && reason.message ? reason.message : String(reason);
    const box = $("seiten-fehler");
    // An alert only then: the form keeps its one live region.
    box.setAttribute("role", "alert");
    if (loading) {
      document.documentElement.dataset.bereit = "fehler";
      box.textContent = "Die Rechnung dieser Seite (WebAssembly) lässt sich in diesem Browser nicht " +
        "starten (" + why + "). Sie braucht einen aktuellen Browser, etwa Firefox ab 113, " +
        "Chrome ab 95 oder Safari ab 16.4.";
    } else {
      try { if (fieldIds.length > 0) keepTyped(); } catch (e) { /* the message matters more */ }
      box.textContent = "Die Seite ist auf einen internen Fehler gestoßen (" + why + "). " +
        "Was im Formular steht, ist gespeichert: bitte die Seite neu laden.";
    }
    box.hidden = false;
  }

  async function start() {
    performance.mark("mond-laufzeit");  // the WebAssembly is ready
    page = Module._mond_page_new();
    shippedForm = json("mond_form");
    buildForm(shippedForm);
    fillForm(shippedForm);
    restoreTyped();   // what was typed before a reload
    wire();
    cell = fontCell(ListFontPoints);
    // The page opens on the form, the example filled in; the charts wait
    // for the font they are painted in.
    await fontReady;
    performance.mark("mond-schrift");
    window.Mondparallaxe = api;
    $("eingabe").hidden = false;
    performance.mark("mond-bereit");  // for the page's benchmark: form filled, charts can come
    document.documentElement.dataset.bereit = "ja";
  }

  // ----- for the page's other views (the class view): its renderer, cell and downloads -----
  const views = { render, fontCell, decodeGrey, jpegSize, photoSettings, download };

  return { start, failed, views };
})();
