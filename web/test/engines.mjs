// SPDX-License-Identifier: GPL-3.0-or-later
// The three browser engines a class meets, each from Debian and each driven
// by its own protocol, behind one small interface the page's tests use:
//   chromium  playwright-core over the DevTools protocol, headless
//   firefox   puppeteer-core over WebDriver BiDi, headless
//   webkit    WebKitGTK's MiniBrowser through WebKitWebDriver and
//             selenium-webdriver, on a virtual X display of its own
// No package here downloads a browser: every path below is Debian's.
// MOND_ENGINES=chromium,firefox picks some of them (default: all three).
import { spawn } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import path from "node:path";
import { pathToFileURL } from "node:url";

export const EngineNames = (process.env.MOND_ENGINES || "chromium,firefox,webkit")
  .split(",").map((s) => s.trim()).filter(Boolean);

const Chromium = "/usr/bin/chromium";
const Firefox = "/usr/bin/firefox-esr";
const WebKitDriver = "/usr/bin/WebKitWebDriver";
const MiniBrowser = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
const Xvfb = "/usr/bin/Xvfb";
const WaitMs = 60000;
// The address emscripten's loader would fetch the page's own WebAssembly from.
const WasmData = "data:application/octet-stream";

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A function and its one argument as a script every protocol runs: the
// value of the (possibly async) function, awaited.
function scriptOf(fn, arg) {
  return `return (async () => (${fn.toString()})(${JSON.stringify(arg ?? null)}))();`;
}

// A folder's files; a browser's own settings start with a dot.
const listed = (folder) => fs.readdirSync(folder).filter((n) => !n.startsWith(".") &&
                                                        fs.statSync(path.join(folder, n)).isFile());

// Waits for a file to appear complete in a folder (no partial download beside it).
async function newFile(folder, before, timeout = WaitMs) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    const names = listed(folder).filter((n) => !before.has(n));
    const partial = names.some((n) => n.endsWith(".part") || n.endsWith(".download") ||
                                     n.endsWith(".crdownload"));
    const done = names.filter((n) => !n.endsWith(".part") && !n.endsWith(".download") &&
                                     !n.endsWith(".crdownload") &&
                                     fs.statSync(path.join(folder, n)).size > 0);
    if (done.length > 0 && !partial) return done.map((n) => path.join(folder, n));
    await sleep(100);
  }
  return [];
}

// Downloads in the engines that save into a folder: the files that arrived
// there, waited for until `count` are complete.
async function folderDownloads(folder, act, count) {
  const before = new Set(listed(folder));
  await act();
  const end = Date.now() + WaitMs;
  let files = [];
  while (Date.now() < end) {
    files = await newFile(folder, before, end - Date.now());
    if (files.length >= count) break;
  }
  // A second file of the same click would come within a moment.
  await sleep(500);
  files = listed(folder).filter((n) => !before.has(n) && !n.endsWith(".part"))
    .map((n) => path.join(folder, n));
  return files.map((f) => ({ name: path.basename(f), bytes: fs.readFileSync(f) }));
}

// ----- chromium -----
async function launchChromium(scratch) {
  const { chromium } = await import("playwright-core");
  const browser = await chromium.launch({
    executablePath: Chromium,
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
  return {
    name: "chromium",
    canPrintToPdf: true,
    canSize: true,
    async newPage({ width, height, scale = 1 }) {
      const context = await browser.newContext({ viewport: { width, height }, acceptDownloads: true,
                                                 deviceScaleFactor: scale });
      await context.setOffline(true);
      const p = await context.newPage();
      const page = commonPage({
        console: [],
        outside: [],
        async goto(url) { await p.goto(url); },
        evaluate: (fn, arg) => p.evaluate(fn, arg),
        click: (sel) => p.click(sel),
        press: (key) => p.keyboard.press(key),
        setFile: (sel, file) => p.setInputFiles(sel, file),
        async setViewport(w, h) { await p.setViewportSize({ width: w, height: h }); },
        screenshot: (file) => p.screenshot({ path: file }),
        async pdf(file) {
          await p.emulateMedia({ media: "print" });
          await p.pdf({ path: file, preferCSSPageSize: true, printBackground: true });
          await p.emulateMedia({ media: "screen" });
        },
        async downloads(act, count) {
          const got = [];
          const onDownload = (d) => got.push(d);
          p.on("download", onDownload);
          await act();
          const end = Date.now() + WaitMs;
          while (got.length < count && Date.now() < end) await sleep(50);
          await sleep(500);  // a second file of the same click
          p.off("download", onDownload);
          return Promise.all(got.map(async (d) => ({ name: d.suggestedFilename(),
                                                     bytes: fs.readFileSync(await d.path()) })));
        },
        close: () => context.close(),
      });
      p.on("console", (m) => page.console.push(`${m.type()}: ${m.text()}`));
      p.on("pageerror", (e) => page.console.push(`error: ${e.message}`));
      await context.route("**/*", (route) => {
        const url = route.request().url();
        if (url.startsWith("file:") || url.startsWith("data:") || url.startsWith("blob:"))
          return route.continue();
        page.outside.push(url);
        return route.abort();
      });
      // The WebAssembly is in the page: a request for it is a fetch the page's policy refuses.
      p.on("request", (r) => {
        if (r.url().startsWith(WasmData)) page.outside.push("fetch of " + r.url().slice(0, 40));
      });
      return page;
    },
    close: () => browser.close(),
  };
}

// ----- firefox -----
async function launchFirefox(scratch) {
  const puppeteer = (await import("puppeteer-core")).default;
  const downloads = fs.mkdtempSync(path.join(scratch, "firefox-downloads-"));
  const browser = await puppeteer.launch({
    browser: "firefox",
    executablePath: Firefox,
    headless: true,
    // Its own profile, nothing from outside, and downloads saved without a question.
    extraPrefsFirefox: {
      "browser.download.folderList": 2,
      "browser.download.dir": downloads,
      "browser.download.useDownloadDir": true,
      "browser.download.always_ask_before_handling_new_types": false,
      "browser.download.start_downloads_in_tmp_dir": false,
      "browser.helperApps.neverAsk.saveToDisk": "text/csv,application/zip,image/png,application/octet-stream",
      "network.proxy.type": 0,
      "print.always_print_silent": true,
    },
  });
  return {
    name: "firefox",
    canPrintToPdf: true,
    canSize: true,
    async newPage({ width, height, scale = 1 }) {
      const p = await browser.newPage();
      await p.setViewport({ width, height, deviceScaleFactor: scale });
      const page = commonPage({
        console: [],
        outside: [],
        async goto(url) { await p.goto(url); },
        evaluate: (fn, arg) => p.evaluate(fn, arg),
        click: (sel) => p.click(sel),
        press: (key) => p.keyboard.press(key),
        async setFile(sel, file) { await (await p.$(sel)).uploadFile(...[].concat(file)); },
        async setViewport(w, h) { await p.setViewport({ width: w, height: h, deviceScaleFactor: scale }); },
        screenshot: (file) => p.screenshot({ path: file }),
        async pdf(file) {
          await p.pdf({ path: file, preferCSSPageSize: true, printBackground: true });
        },
        downloads: (act, count) => folderDownloads(downloads, act, count),
        close: () => p.close(),
      });
      p.on("console", (m) => page.console.push(`${m.type()}: ${m.text()}`));
      p.on("pageerror", (e) => page.console.push(`error: ${e.message}`));
      p.on("request", (r) => {
        const url = r.url();
        if ((!url.startsWith("file:") && !url.startsWith("blob:") && !url.startsWith("data:")) ||
            url.startsWith(WasmData))
          page.outside.push(url.slice(0, 60));
      });
      return page;
    },
    close: () => browser.close(),
  };
}

// ----- webkit -----
function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.listen(0, "127.0.0.1", () => { const { port } = s.address(); s.close(() => resolve(port)); });
    s.on("error", reject);
  });
}

// A virtual X display of its own; Xvfb picks a free number and tells it.
function startXvfb() {
  return new Promise((resolve, reject) => {
    const [readFd, writeFd] = [3, 3];
    const x = spawn(Xvfb, ["-displayfd", String(writeFd), "-screen", "0", "1920x1200x24", "-nolisten", "tcp"],
                    { stdio: ["ignore", "ignore", "ignore", "pipe"] });
    let text = "";
    x.stdio[readFd].on("data", (d) => {
      text += d.toString();
      if (text.includes("\n")) resolve({ display: ":" + text.trim(), process: x });
    });
    x.on("error", reject);
    x.on("exit", (code) => reject(new Error(`Xvfb ended (${code})`)));
  });
}

async function launchWebKit(scratch) {
  const { Builder, By, Key } = await import("selenium-webdriver");
  const x = await startXvfb();
  const port = await freePort();
  const home = fs.mkdtempSync(path.join(scratch, "webkit-home-"));
  // MiniBrowser saves a download in its home folder.
  const downloads = home;
  const driverProcess = spawn(WebKitDriver, [`--port=${port}`], {
    stdio: "ignore",
    env: { ...process.env, DISPLAY: x.display, HOME: home,
           XDG_CONFIG_HOME: path.join(home, ".config"), XDG_CACHE_HOME: path.join(home, ".cache"),
           XDG_DATA_HOME: path.join(home, ".local/share"), WAYLAND_DISPLAY: "",
           GDK_BACKEND: "x11", NO_AT_BRIDGE: "1" },
  });
  // Neither outlives the test run, however it ends.
  process.on("exit", () => { driverProcess.kill(); x.process.kill(); });
  const server = `http://127.0.0.1:${port}`;
  const end = Date.now() + WaitMs;
  for (;;) {
    try {
      const r = await fetch(server + "/status");
      if (r.ok) break;
    } catch { /* not listening yet */ }
    if (Date.now() > end) throw new Error("WebKitWebDriver did not start");
    await sleep(100);
  }
  const keys = { Escape: Key.ESCAPE, Enter: Key.ENTER, Space: " ", Tab: Key.TAB };
  const drivers = [];
  async function newDriver() {
    const d = await new Builder().usingServer(server).withCapabilities({
      browserName: "MiniBrowser",
      "webkitgtk:browserOptions": { binary: MiniBrowser, args: ["--automation"] },
    }).build();
    drivers.push(d);
    return d;
  }
  return {
    name: "webkit",
    canPrintToPdf: false,  // WebKitWebDriver has no print command
    canSize: true,
    oneSession: true,      // WebKitWebDriver drives one browser at a time
    async newPage({ width, height }) {
      const d = await newDriver();
      // The window's outer size is set; the page's own size is what counts.
      async function setViewport(w, h) {
        await d.manage().window().setRect({ x: 0, y: 0, width: w, height: h });
        for (let k = 0; k < 3; k++) {
          const inner = await d.executeScript("return [window.innerWidth, window.innerHeight];");
          if (inner[0] === w && inner[1] === h) return;
          const rect = await d.manage().window().getRect();
          const width = rect.width + w - inner[0];
          const height = rect.height + h - inner[1];
          // MiniBrowser's window has a least width (its tool bar): that is all it gets.
          if (!(width > 0 && height > 0) || (width === rect.width && height === rect.height)) return;
          await d.manage().window().setRect({ x: 0, y: 0, width, height });
          await sleep(100);
        }
      }
      const page = commonPage({
        console: null,   // WebKitWebDriver offers no console log
        outside: [],
        async goto(url) { await d.get(url); await setViewport(width, height); },
        evaluate: (fn, arg) => d.executeScript(scriptOf(fn, arg)),
        // MiniBrowser scrolls its focused field back into view when the
        // pointer comes, so that WebKitWebDriver's click lands beside the
        // element: the focus goes first, as a click would take it anyway; the
        // page scrolls the element into the middle, and the pointer clicks there.
        async click(sel) {
          const [x, y] = await d.executeScript(`const e = document.querySelector(arguments[0]);
            if (document.activeElement && document.activeElement !== e) document.activeElement.blur();
            e.scrollIntoView({block: "center", inline: "center"});
            const r = e.getBoundingClientRect();
            return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];`, sel);
          await d.actions().move({ x, y, origin: "viewport" }).click().perform();
        },
        press: (key) => d.actions().sendKeys(keys[key] ?? key).perform(),
        // Several files at once: their paths a line each.
        setFile: async (sel, file) => (await d.findElement(By.css(sel))).sendKeys([].concat(file).join("\n")),
        setViewport,
        async screenshot(file) { fs.writeFileSync(file, Buffer.from(await d.takeScreenshot(), "base64")); },
        pdf: null,
        downloads: (act, count) => folderDownloads(downloads, act, count),
        close: () => d.quit(),
      });
      await setViewport(width, height);
      return page;
    },
    async close() {
      for (const d of drivers) await d.quit().catch(() => {});
      driverProcess.kill();
      x.process.kill();
    },
  };
}

// What every engine's page offers on top of its protocol, made of evaluate.
function commonPage(p) {
  return Object.assign(p, {
    async open(file) {
      await p.goto(pathToFileURL(file).href);
      await p.waitFor(() => document.documentElement.dataset.bereit === "ja");
    },
    async waitFor(fn, arg, timeout = WaitMs) {
      const end = Date.now() + timeout;
      for (;;) {
        if (await p.evaluate(fn, arg)) return;
        if (Date.now() > end) throw new Error(`waited in vain for ${fn}`);
        await sleep(50);
      }
    },
    visible: (sel) => p.evaluate((s) => {
      const e = document.querySelector(s);
      if (!e) return false;
      const r = e.getBoundingClientRect();
      return r.width > 0 && r.height > 0 && getComputedStyle(e).visibility !== "hidden";
    }, sel),
    text: (sel) => p.evaluate((s) => document.querySelector(s).textContent, sel),
    value: (sel) => p.evaluate((s) => document.querySelector(s).value, sel),
    focus: (sel) => p.evaluate((s) => document.querySelector(s).focus(), sel),
    // As typing would leave it: the value, then an input event.
    fill: (sel, value) => p.evaluate(([s, v]) => {
      const e = document.querySelector(s);
      e.value = v;
      e.dispatchEvent(new Event("input", { bubbles: true }));
      e.dispatchEvent(new Event("change", { bubbles: true }));
    }, [sel, value]),
  });
}

export async function launch(name, scratch) {
  if (name === "chromium") return launchChromium(scratch);
  if (name === "firefox") return launchFirefox(scratch);
  if (name === "webkit") return launchWebKit(scratch);
  throw new Error(`unknown engine ${name}`);
}
