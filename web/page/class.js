// SPDX-License-Identifier: GPL-3.0-or-later
// The class view: many measurement files at once, studied together by the
// C++ below (each file's own distance, each night's joint one), shown as the
// class chart and the table, with the downloads --klasse writes. It paints
// with the page's own renderer and text cell (window.MondSeite.views).
"use strict";

window.MondKlasse = (function () {
  const TableFile = "Klasse.csv";
  const ChartFile = "Klasse.png";
  // Klasse.png at the size --klasse draws it without --groesse.
  const ImageFrame = { width: 1920, height: 1080 };
  // The chart's frame on the page: the stage's width, a height of 9/16 of
  // it but no more than most of the window, so that the commands stay in
  // sight; the C++ side makes it at least 800x600.
  const FrameShape = 9 / 16;
  const WindowShare = 0.7;
  const LeastTextPx = 9;           // as the other charts: below that the stage pans
  const PointsPerPx = 72 / 96;
  const ListFontPoints = 10;
  const PrintScale = 2;            // page points of 1/96 inch to canvas pixels: 192 dpi
  const decoder = new TextDecoder("utf-8", { ignoreBOM: true });  // the table's BOM is its own

  let handle = 0;       // the C++ side's class
  let view = null;      // the last study: {gezaehlt, dateien, zeilen, diagramm}
  let lists = {};       // the chart by frame
  const $ = (id) => document.getElementById(id);
  const parts = () => window.MondSeite.views;
  const ready = () => document.documentElement.dataset.bereit === "ja";

  // ----- calls into the WebAssembly, on the class's own handle -----
  function bytesAt(ptr) {
    const heap = Module.HEAPU8;
    let end = ptr;
    while (heap[end] !== 0) end++;
    return heap.slice(ptr, end);
  }
  function call(name, ...args) {
    if (!handle) handle = Module._mond_class_new();
    return bytesAt(Module["_" + name](handle, ...args));
  }
  const text = (name, ...args) => decoder.decode(call(name, ...args));
  function options() { return [$("kontrast").checked ? 1 : 0, $("j2000").checked ? 1 : 0]; }
  function cellArgs(cell) { return [cell.width, cell.height, cell.points, cell.advanceMilli]; }

  function addFile(bytes, name) {
    const size = Module.lengthBytesUTF8(name) + 1;
    const namePtr = Module._malloc(size);
    Module.stringToUTF8(name, namePtr, size);
    const ptr = Module._malloc(Math.max(1, bytes.length));
    Module.HEAPU8.set(bytes, ptr);
    try {
      if (!handle) handle = Module._mond_class_new();
      Module._mond_class_add(handle, ptr, bytes.length, namePtr);
    } finally {
      Module._free(ptr);
      Module._free(namePtr);
    }
  }

  // ----- studying the chosen files -----
  function frameFor(stage) {
    const width = Math.max(1, Math.floor(stage.clientWidth));
    return { width, height: Math.min(Math.round(width * FrameShape),
                                     Math.round(window.innerHeight * WindowShare)) };
  }

  // The files' bytes (each no more than the reader looks at) go in as
  // chosen; a file the browser cannot read goes in empty and is named in
  // the table with the reader's message. Photos are read whole.
  async function readAll(files) {
    const limit = Module._mond_file_limit();
    const read = [];
    for (const f of files) {
      const photo = isPhoto(f);
      let bytes = new Uint8Array(0);
      try {
        bytes = new Uint8Array(await (photo ? f : f.slice(0, limit)).arrayBuffer());
      } catch (e) { /* unreadable */ }
      read.push({ name: f.name, bytes, photo, size: f.size });
    }
    return read;
  }

  // JPEG photos (and HEIC ones, which the C++ side names as such) are one
  // student's photos of the night: grouped into sets by site and night.
  function isPhoto(f) { return /^image\//.test(f.type) || /\.(jpe?g|heic|heif)$/i.test(f.name); }

  function withText(value, use) {
    const size = Module.lengthBytesUTF8(value) + 1;
    const ptr = Module._malloc(size);
    Module.stringToUTF8(value, ptr, size);
    return Promise.resolve(use(ptr)).finally(() => Module._free(ptr));
  }

  // A photo measured as "Fotos öffnen …" measures one: plan, the browser's
  // decode, the measurement; kept by the class's handle.
  async function addPhoto(f) {
    const p = parts();
    const settings = p.photoSettings ? p.photoSettings("") : "";
    const j2000 = $("j2000").checked ? 1 : 0;
    const at = Module._malloc(Math.max(1, f.bytes.length));
    Module.HEAPU8.set(f.bytes, at);
    let grey = 0;
    try {
      await withText(settings, (set) => withText(f.name, async (name) => {
        const plan = JSON.parse(text("mond_class_photo_plan", at, f.bytes.length, set));
        let width = 0;
        let height = 0;
        if (plan.decode && p.decodeGrey) {
          const stated = p.jpegSize(f.bytes);
          grey = await p.decodeGrey(f.bytes, plan.width, plan.height,
                                    !stated || stated[0] !== plan.width || stated[1] !== plan.height);
          if (grey) [width, height] = [plan.width, plan.height];
        }
        Module._mond_class_add_photo(handle, at, f.bytes.length, f.size, name, set, j2000, grey,
                                     width, height);
      }));
    } finally {
      Module._free(at);
      if (grey) Module._free(grey);
    }
  }

  async function studyRead(files) {
    if (!handle) handle = Module._mond_class_new();
    Module._mond_class_clear(handle);
    for (const f of files.filter((g) => g.photo)) await addPhoto(f);
    return studyBytes(files.filter((g) => !g.photo), true);
  }

  function studyBytes(files, kept) {
    if (!handle) handle = Module._mond_class_new();
    if (!kept) Module._mond_class_clear(handle);
    for (const f of files) addFile(f.bytes, f.name);
    showView();   // the stage gets its size first
    const cell = parts().fontCell(ListFontPoints);
    const frame = frameFor($("klasse-buehne"));
    view = JSON.parse(text("mond_class_study", ...options(), frame.width, frame.height, ...cellArgs(cell)));
    lists = {};
    lists[frame.width + "x" + frame.height] = view.diagramm;
    fillTable(view.zeilen);
    announce();
    paint();
    $("klasse-flaeche").focus();
    performance.mark("mond-klasse");  // for the page's benchmark
    return summary();
  }

  async function studyFiles(fileList) {
    const files = [...fileList];
    if (files.length === 0 || !ready()) return null;
    return studyRead(await readAll(files));
  }

  function summary() {
    if (!view) return null;
    return { gezaehlt: view.gezaehlt, dateien: view.dateien,
             zeilen: view.zeilen.map((z) => ({ art: z.art, zellen: z.zellen })) };
  }

  // ----- what the view shows -----
  function showView() {
    $("eingabe").hidden = true;
    $("diagramme").hidden = true;
    $("klasse").hidden = false;
    document.body.classList.add("klasse-druck");
  }

  function back() {
    $("klasse").hidden = true;
    document.body.classList.remove("klasse-druck");
    $("eingabe").hidden = false;
    $("klasse-knopf").focus();
  }

  function announce() {
    const rejected = view.zeilen.filter((z) => z.art === "abgelehnt").length;
    const nights = view.zeilen.filter((z) => z.art === "gemeinsam").length;
    let said = `${view.dateien} ${view.dateien === 1 ? "Datei" : "Dateien"}, ` +
               `${view.gezaehlt} ausgewertet`;
    if (rejected > 0) said += `, ${rejected} nicht (der Grund steht in der Tabelle)`;
    said += `; ${nights} ${nights === 1 ? "Nacht" : "Nächte"}.`;
    $("klasse-meldung").textContent = said;
  }

  function fillTable(rows) {
    const table = $("klasse-tabelle");
    table.querySelector("thead").textContent = "";
    table.querySelector("tbody").textContent = "";
    for (const row of rows) {
      const tr = document.createElement("tr");
      tr.className = row.art;
      row.zellen.forEach((cellText, k) => {
        const head = row.art === "kopf" || k === 0;
        const td = document.createElement(head ? "th" : "td");
        if (head) td.scope = row.art === "kopf" ? "col" : "row";
        td.textContent = cellText;
        tr.appendChild(td);
      });
      table.querySelector(row.art === "kopf" ? "thead" : "tbody").appendChild(tr);
    }
  }

  function currentList() {
    const frame = frameFor($("klasse-buehne"));
    const key = frame.width + "x" + frame.height;
    if (!lists[key]) {
      const t = text("mond_class_scene", frame.width, frame.height,
                     ...cellArgs(parts().fontCell(ListFontPoints)));
      lists[key] = t ? JSON.parse(t) : null;
    }
    return lists[key];
  }

  function paint() {
    if (!view || $("klasse").hidden) return;
    const list = currentList();
    if (!list) return;
    const stage = $("klasse-buehne");
    const c = $("klasse-flaeche");
    const ratio = window.devicePixelRatio || 1;
    const fit = Math.min(1, stage.clientWidth / list.width);
    const scale = Math.max(fit, Math.min(1, LeastTextPx / (list.cell.points / PointsPerPx)));
    const cssWidth = Math.floor(list.width * scale);
    const cssHeight = Math.floor(list.height * scale);
    c.style.width = cssWidth + "px";
    c.style.height = cssHeight + "px";
    c.width = Math.round(cssWidth * ratio);
    c.height = Math.round(cssHeight * ratio);
    parts().render(c.getContext("2d"), list, ratio * scale);
    // The chart's texts beside it for a screen reader; the table holds the figures.
    const said = ["Diagramm Klasse."].concat(list.items
      .filter((i) => i.kind === "text" && i.role !== "tickLabel" && i.role !== "axisTitle")
      .map((i) => i.text.trim()).filter((t) => t !== "")).join("\n");
    if ($("klasse-text").textContent !== said) $("klasse-text").textContent = said;
  }

  // ----- downloads and print -----
  const download = (name, blob) => parts().download(name, blob);
  function saveTable() {
    if (!view) return;
    download(TableFile, new Blob([call("mond_class_table")], { type: "text/csv" }));
  }
  function saveImage() {
    if (!view) return;
    const t = text("mond_class_scene", ImageFrame.width, ImageFrame.height,
                   ...cellArgs(parts().fontCell(ListFontPoints)));
    const list = JSON.parse(t);
    const c = document.createElement("canvas");
    c.width = list.width;
    c.height = list.height;
    parts().render(c.getContext("2d"), list, 1);
    // At once, within the key or click that asked: a browser lets a
    // download that comes later in a callback go unheeded.
    const data = atob(c.toDataURL("image/png").split(",")[1]);
    const bytes = new Uint8Array(data.length);
    for (let k = 0; k < data.length; k++) bytes[k] = data.charCodeAt(k);
    download(ChartFile, new Blob([bytes], { type: "image/png" }));
  }
  // The page Klasse.pdf holds: A4 landscape, "Klasse:" and "Datum:" to fill in.
  function preparePrint() {
    const place = $("druck-klasse");
    place.textContent = "";
    if (!view || $("klasse").hidden) return;
    const list = JSON.parse(text("mond_class_page", ...cellArgs(parts().fontCell(ListFontPoints))));
    const c = document.createElement("canvas");
    c.width = list.width * PrintScale;
    c.height = list.height * PrintScale;
    parts().render(c.getContext("2d"), list, PrintScale);
    const sheet = document.createElement("section");
    sheet.className = "seite";
    const img = document.createElement("img");
    img.alt = "Klasse";
    img.src = c.toDataURL("image/png");
    sheet.append(img);
    place.appendChild(sheet);
  }

  // ----- wiring -----
  function hasFiles(e) { return e.dataTransfer && [...e.dataTransfer.types].includes("Files"); }
  function wire() {
    $("klasse-knopf").addEventListener("click", () => $("klasse-dateien").click());
    $("klasse-neu").addEventListener("click", () => $("klasse-dateien").click());
    $("klasse-dateien").addEventListener("change", async () => {
      const chosen = [...$("klasse-dateien").files];
      $("klasse-dateien").value = "";
      await studyFiles(chosen);
    });
    $("klasse-zurueck").addEventListener("click", back);
    $("klasse-tabelle-speichern").addEventListener("click", saveTable);
    $("klasse-bild").addEventListener("click", saveImage);
    $("klasse-drucken").addEventListener("click", () => { preparePrint(); window.print(); });
    window.addEventListener("beforeprint", preparePrint);
    window.addEventListener("resize", paint);
    $("klasse").addEventListener("keydown", (e) => {
      if (e.key !== "Escape" || e.ctrlKey || e.metaKey || e.altKey) return;
      e.preventDefault();
      back();
    });
    // Files dropped on the form or the class view are the class's.
    for (const id of ["eingabe", "klasse"]) {
      $(id).addEventListener("dragover", (e) => {
        if (!hasFiles(e)) return;
        e.preventDefault();
        e.dataTransfer.dropEffect = "copy";
      });
      $(id).addEventListener("drop", (e) => {
        if (!hasFiles(e)) return;
        e.preventDefault();
        studyFiles(e.dataTransfer.files);
      });
    }
  }
  wire();

  // For scripts and tests: the same steps as choosing the files.
  return {
    // files: [{name, text}]; opts as Mondparallaxe.study's.
    study(files, opts) {
      const o = opts || {};
      $("kontrast").checked = o.farben === "kontrast";
      $("j2000").checked = o.aequinoktium === "J2000";
      const utf8 = new TextEncoder();
      return studyBytes(files.map((f) => ({ name: String(f.name), bytes: utf8.encode(String(f.text)) })));
    },
    // Files as the file input hands them over (File objects), read and studied.
    files: studyFiles,
    view: summary,
    table() { return view ? text("mond_class_table") : ""; },
    // The printed page's list, as the print shows it.
    printPage() {
      return view ? text("mond_class_page", ...cellArgs(parts().fontCell(ListFontPoints))) : "";
    },
    // The chart on the stage, or laid out for a frame of width x height.
    scene(width, height) {
      if (!view) return "";
      if (width > 0 && height > 0)
        return text("mond_class_scene", width, height, ...cellArgs(parts().fontCell(ListFontPoints)));
      return JSON.stringify(currentList());
    },
  };
})();
