// SPDX-License-Identifier: GPL-3.0-or-later
// The page's own part: it shows the form, passes texts, files and keys to the
// WebAssembly, paints the drawing lists it gets back on a canvas and offers
// downloads. Every check, number and layout comes from the C++ below.
"use strict";

var Module = {
  // The WebAssembly is in this file; nothing is fetched from anywhere.
  onRuntimeInitialized: function () { window.MondSeite.start(); },
};

window.MondSeite = (function () {
  const FontFamily = "MondDiagramm";
  const PointsPerPx = 72 / 96;        // CSS: 96 px to the inch, 72 points
  const ListFontPoints = 10;          // the lists' standard text size
  const FieldSeparator = "\x1F";      // between the form's texts on their way in
  const Dash = { solid: [], dashed: [8, 5], dotted: [2, 4] };
  const ChartFiles = { mond: "Mondbewegung.png", effekt: "Parallaxe-Effekt.png" };
  const TableFiles = { Mondbahn: "Mondbahn.csv", "Parallaxe-Effekt": "Parallaxe-Effekt.csv" };
  const PrintScale = 2;  // worksheet points of 1/96 inch to canvas pixels: 192 dpi

  const decoder = new TextDecoder("utf-8", { ignoreBOM: true });  // a table's BOM is its own
  let page = 0;          // the C++ side's handle
  let shown = "mond";    // the chart on the canvas
  let cell = null;       // the font's text cell at ListFontPoints
  let lists = {};        // drawing lists of the current study and frame, by chart
  let studied = false;

  const $ = (id) => document.getElementById(id);
  // The chart font starts loading at once, while the WebAssembly compiles.
  const fontReady = document.fonts.load(fontOf(ListFontPoints, false));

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
      row.innerHTML = '<label></label><input inputmode="decimal" autocomplete="off">' +
                      '<span class="meldung" role="alert"></span>';
      row.children[0].textContent = f.frage;
      row.children[0].htmlFor = f.id;
      row.children[1].id = f.id;
      row.children[2].id = f.id + "-meldung";
      // Clocks take ":" and right ascensions "h m s": a keypad of digits would lack them.
      if (/^(uhrzeit|ra)\d$/.test(f.id)) row.children[1].inputMode = "text";
      set.appendChild(row);
      row.children[1].addEventListener("blur", () => checkLeft(f.id));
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

  function afterStudy(outcome) {
    $("meldung").textContent = outcome.ok ? "" : outcome.message;
    if (!outcome.ok) return outcome;
    studied = true;
    fillForm(json("mond_form"));
    lists = {};
    shown = "mond";
    showCharts();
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
  function measureCell() {
    const ctx = document.createElement("canvas").getContext("2d");
    ctx.font = fontOf(ListFontPoints, false);
    const m = ctx.measureText("T");
    // The advance from a long run: one glyph's width is rounded.
    const run = 100;
    return { width: Math.round(m.width),
             height: Math.ceil(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent),
             points: ListFontPoints,
             advanceMilli: Math.round(ctx.measureText("x".repeat(run)).width * 1000 / run) };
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
    const c = $("flaeche");
    const frame = { width: Math.round(c.clientWidth), height: Math.round(c.clientHeight) };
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

  function paint() {
    if (!studied) return;
    const c = $("flaeche");
    const list = currentList();
    if (!list) return;
    const ratio = window.devicePixelRatio || 1;
    c.width = Math.round(c.clientWidth * ratio);
    c.height = Math.round(c.clientHeight * ratio);
    // A list laid out larger than the window is shown scaled down whole.
    const fit = Math.min(1, c.clientWidth / list.width, c.clientHeight / list.height);
    render(c.getContext("2d"), list, ratio * fit);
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
    const ascent = ctx.measureText("T").fontBoundingBoxAscent;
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
  function saveMeasurements() {
    download("MesswerteMondparallaxe.csv",
             new Blob([call("mond_measurement_file")], { type: "text/csv" }));
  }
  function saveTables() {
    for (const name of Object.keys(TableFiles))
      download(TableFiles[name], new Blob([call("mond_table", name)], { type: "text/csv" }));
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
  function onKey(e) {
    if ($("diagramme").hidden) return;
    if (e.ctrlKey || e.metaKey || e.altKey) return;  // the browser's own shortcuts
    if (["Shift", "Control", "Alt", "Meta", "CapsLock", "Tab"].includes(e.key)) return;
    e.preventDefault();
    if (e.key === "Escape") changeInput();
    else if (e.key === "s") saveImage();
    else if (e.key === "m") saveMeasurements();
    else otherChart();  // any other key, as on the desktop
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
    window.addEventListener("beforeprint", preparePrint);
    window.addEventListener("keydown", onKey);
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
    scene(which) {
      if (!studied || (which !== "mond" && which !== "effekt")) return "";
      const before = shown;
      shown = which;
      const list = currentList();
      shown = before;
      return JSON.stringify(list);
    },
    shown() { return shown; },
  };

  async function start() {
    performance.mark("mond-laufzeit");  // the WebAssembly is ready
    page = Module._mond_page_new();
    const form = json("mond_form");
    buildForm(form);
    fillForm(form);
    wire();
    // The study needs no font: it runs while the font may still load. The
    // layout's text cells hold only in the page's own font.
    const first = json("mond_study_form", formTexts(), ...options());
    await fontReady;
    performance.mark("mond-schrift");
    cell = measureCell();
    window.Mondparallaxe = api;
    afterStudy(first);
    performance.mark("mond-erstes-diagramm");  // for the page's benchmark
    document.documentElement.dataset.bereit = "ja";
  }

  return { start };
})();
