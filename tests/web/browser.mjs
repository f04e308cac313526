// The page in the system's headless Chromium, served from a folder by a
// server of our own on the loopback address; every request the browser
// makes is recorded. Shared by the page's tests and its benchmark.
import { mkdtemp, readFile, rm } from "node:fs/promises";
import http from "node:http";
import { tmpdir } from "node:os";
import path from "node:path";

import puppeteer from "puppeteer-core";

const content_types = {
  ".html": "text/html; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".svg": "image/svg+xml",
  ".webmanifest": "application/manifest+json",
};

// Serves the folder's files, and nothing else, on a free port.
async function serve(folder) {
  const server = http.createServer(async (request, response) => {
    const name = new URL(request.url, "http://localhost").pathname.replace(/^\/$/, "/index.html");
    const file = path.join(folder, path.normalize(name));
    try {
      if (!file.startsWith(folder + path.sep)) {
        throw new Error("outside the folder");
      }
      const bytes = await readFile(file);
      response.writeHead(200, { "Content-Type": content_types[path.extname(file)] ?? "application/octet-stream" });
      response.end(bytes);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return server;
}

// Chromium's own requests to the outside (updates, sync, field trials)
// stay off: the network here is closed, and the test counts requests.
function chromium_arguments(profile) {
  const options = [
    "--headless",
    "--disable-gpu",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--hide-scrollbars",
    `--user-data-dir=${profile}`,
  ];
  // As root, Chromium starts only without its sandbox.
  if (process.getuid?.() === 0) {
    options.push("--no-sandbox");
  }
  return options;
}

// Opens a tab in a window of the given size. Returns it, the origin of the
// page's files, the list of every address requested so far, and functions
// to stop serving (the page stays open) and to close everything.
export async function open_page(folder, { width = 1280, height = 800 } = {}) {
  const server = await serve(path.resolve(folder));
  const origin = `http://127.0.0.1:${server.address().port}`;
  const profile = await mkdtemp(path.join(tmpdir(), "bogenlauf-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
    ignoreDefaultArgs: true,
    args: chromium_arguments(profile),
    pipe: true,
    defaultViewport: { width, height },
  });
  // The tab's requests, its worker's among them, and those of any other
  // target the browser starts.
  const requests = [];
  browser.on("targetcreated", async (target) => {
    if (target.type() !== "page") {
      const session = await target.createCDPSession().catch(() => null);
      session?.on("Network.requestWillBeSent", (event) => requests.push(event.request.url));
      await session?.send("Network.enable").catch(() => {});
    }
  });
  const page = await browser.newPage();
  page.on("request", (request) => requests.push(request.url()));
  page.browser_session = await browser.target().createCDPSession();
  const stop_serving = async () => {
    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
  };
  return {
    page,
    origin,
    requests,
    stop_serving,
    close: async () => {
      await browser.close();
      if (server.listening) {
        await stop_serving();
      }
      await rm(profile, { recursive: true, force: true });
    },
  };
}

// Waits until the page has loaded its imposer, and its service worker
// serves it.
export async function wait_until_ready(page) {
  await page.waitForFunction(() => !document.getElementById("document").disabled && navigator.serviceWorker.controller !== null, {
    timeout: 60000,
  });
}

// Waits for the run that `start` begins, named `name` in the status region,
// to end, and returns what it shows: its booklet or its failure line.
export async function shown_after(page, name, start) {
  // Whatever run came before, the one waited for is this one.
  await page.$eval("#status", (status) => delete status.dataset.run);
  await start();
  await page.waitForFunction(
    (wanted) => {
      const status = document.getElementById("status");
      return status.getAttribute("aria-busy") === "false" && status.dataset.run === wanted;
    },
    { timeout: 120000, polling: "mutation" },
    name
  );
  return page.evaluate(() => {
    const text = (id) => document.getElementById(id).textContent;
    const failure = document.getElementById("failure");
    return {
      failure: failure.hidden ? null : text("failure"),
      steps: text("steps"),
      warnings: document.getElementById("warnings").hidden ? "" : text("warnings"),
      files: [...document.querySelectorAll("#downloads a")].map((link) => link.download),
      picture: document.querySelector("#picture title")?.textContent ?? "",
      sheet_proportion: (({ height, width } = {}) => height / width)(document.querySelector("#picture rect")?.getBBox()),
    };
  });
}

// Waits until the sheet picture shows the rendered pages, or has given up
// on them.
export async function wait_for_picture(page) {
  await page.waitForFunction(() => document.getElementById("picture").getAttribute("aria-busy") === "false", { timeout: 60000 });
}

// Chooses the document, or the documents in this order, in the page's file
// input, which starts a run.
export async function choose_document(page, ...document_paths) {
  // The same file chosen again is a change only after the input is emptied.
  await page.$eval("#document", (input) => (input.value = ""));
  const input = await page.$("#document");
  await input.uploadFile(...document_paths);
}

// The run of these documents, as the page names it.
export const run_name = (document_paths) => document_paths.map((document_path) => path.basename(document_path)).join(", ");

// Chooses the document or documents, and waits for the run to end.
export async function impose_in_page(page, ...document_paths) {
  return shown_after(page, run_name(document_paths), () => choose_document(page, ...document_paths));
}

// Presses the test print's button, and waits for the run to end.
export async function test_print_in_page(page) {
  return shown_after(page, "Testdruck", () => page.click('#options [data-option="--testdruck"]'));
}

// Download links clicked in quick succession make headless Chromium start
// no download for one of them now and then, and none for that page ever
// after. Measured on the development machine: without a pause, the test's
// 19th case hung in every run on an idle machine; with this one, in none.
const pause_between_downloads = 250; // milliseconds

// Clicks each download link and waits until the browser has saved them all
// in the folder.
export async function download_all(page, folder) {
  const session = page.browser_session;
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder, eventsEnabled: true });
  const links = await page.$$("#downloads a");
  const done = new Promise((resolve, reject) => {
    let left = links.length;
    session.on("Browser.downloadProgress", (event) => {
      if (event.state === "canceled") {
        reject(new Error("a download was cancelled"));
      } else if (event.state === "completed" && --left === 0) {
        resolve();
      }
    });
  });
  for (const link of links) {
    await link.click();
    await new Promise((resolve) => setTimeout(resolve, pause_between_downloads));
  }
  await done;
  session.removeAllListeners("Browser.downloadProgress");
}
