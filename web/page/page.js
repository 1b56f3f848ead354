// SPDX-License-Identifier: GPL-3.0-or-later
// The page's own part: it shows the form, passes texts, files and keys to the
// WebAssembly, paints the drawing lists it gets back on a canvas and offers
// downloads. Every check, number and layout comes from the C++ below.
"use strict";

var Module = {
  // The WebAssembly is in this file as base64: it is compiled from those
  // bytes. The loader of emscripten would first try to fetch its data:
  // address, which the page's own policy refuses, and log that refusal.
  instantiateWasm: function (imports, done) {
    /* global wasmBinaryFile, tryParseAsDataURI: the loader's own, set before it calls this */
    WebAssembly.instantiate(tryParseAsDataURI(wasmBinaryFile), imports)
      .then(function (r) { done(r.instance, r.module); });
    return {};
  },
  onRuntimeInitialized: function () { window.MondSeite.start(); },
};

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
    fillForm(json("mond_form"));
    keepTyped();
    lists = {};
    facts = {};
    shown = "mond";
    showCharts();
    if (performance.getEntriesByName("mond-erstes-diagramm").length === 0)
      performance.mark("mond-erstes-diagramm");  // for the page's benchmark
    return outcome;
  }

  function studyForm() {
    for (const id of fieldIds) showProblem(id, text("mond_field_problem", id, formTexts()));
    return afterStudy(json("mond_study_form", formTexts(), ...options()));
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
    const title = shown === "mond" ? "Diagramm Mondbewegung" : "Diagramm Parallaxe-Effekt";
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
    const t = typeof Module._mond_chart_text === "function" ? text("mond_chart_text", shown) : "";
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
      }
    }
  }

  function otherChart() {
    shown = shown === "mond" ? "effekt" : "mond";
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
    $("flaeche").toBlob((b) => download(ChartFiles[shown], b), "image/png");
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
      const list = JSON.parse(t);
      const c = document.createElement("canvas");
      c.width = list.width * PrintScale;
      c.height = list.height * PrintScale;
      render(c.getContext("2d"), list, PrintScale);
      const sheet = document.createElement("section");
      sheet.className = "seite";
      const img = document.createElement("img");
      img.alt = ChartFiles[which];
      img.src = c.toDataURL("image/png");
      sheet.append(img);
      place.appendChild(sheet);
    });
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
      if (!studied || (which !== "mond" && which !== "effekt")) return "";
      if (width > 0 && height > 0) return JSON.stringify(sceneFor(which, { width, height }));
      const before = shown;
      shown = which;
      const list = currentList();
      shown = before;
      return JSON.stringify(list);
    },
    shown() { return shown; },
    cell() { return cell; },
  };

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

  // ----- for the page's other views (the class view): its renderer and cell -----
  const views = { render, fontCell };

  return { start, views };
})();
