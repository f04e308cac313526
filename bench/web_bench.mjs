// Imposes a document in the browser page, in headless Chromium, several
// times and writes the best time in seconds, from choosing the document to
// the booklet shown (the page's measure "Heft"), the most WebAssembly
// memory a run took, and the peak resident memory of the page's renderer
// process in KiB (its VmHWM); saves the files of the last run into a
// folder, unless it is "-".
//   node bench/web_bench.mjs PAGE_FOLDER DOCUMENT RUNS DOWNLOADS [OPTION...]
import { readdir, readFile } from "node:fs/promises";

import { download_all, impose_in_page, open_page, wait_until_ready } from "../tests/web/browser.mjs";

const [page_folder, document_path, runs, downloads, ...options] = process.argv.slice(2);

// The process's status line in KiB, as /proc gives it.
async function status_value(pid, name) {
  const status = await readFile(`/proc/${pid}/status`, "utf8");
  return Number(status.match(new RegExp(`^${name}:\\s+(\\d+) kB`, "m"))[1]);
}

// The browser's renderer processes: its descendants started as renderers.
async function renderers(browser_pid) {
  const parents = new Map();
  const commands = new Map();
  for (const entry of await readdir("/proc")) {
    if (/^\d+$/.test(entry)) {
      try {
        const stat = await readFile(`/proc/${entry}/stat`, "utf8");
        parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
        commands.set(Number(entry), await readFile(`/proc/${entry}/cmdline`, "utf8"));
      } catch {
        // A process that ended meanwhile.
      }
    }
  }
  const descends = (pid) => pid === browser_pid || (parents.has(pid) && pid > 1 && descends(parents.get(pid)));
  return [...commands.keys()].filter((pid) => commands.get(pid).includes("--type=renderer") && descends(pid));
}

const session = await open_page(page_folder);
try {
  await session.page.goto(`${session.origin}/`);
  await wait_until_ready(session.page);
  for (const option of options) {
    await session.page.click(`#options [data-option="${option}"]`);
  }
  let best = Infinity;
  let webassembly_memory = 0;
  for (let run = 0; run < Number(runs); ++run) {
    const shown = await impose_in_page(session.page, document_path);
    if (shown.failure !== null) {
      throw new Error(shown.failure);
    }
    const measure = await session.page.evaluate(() => {
      const { duration, detail } = performance.getEntriesByName("Heft").at(-1);
      return { duration, memory: detail.webassembly_memory };
    });
    best = Math.min(best, measure.duration);
    webassembly_memory = Math.max(webassembly_memory, measure.memory);
  }
  const peaks = await Promise.all((await renderers(session.page.browser().process().pid)).map((pid) => status_value(pid, "VmHWM")));
  if (downloads !== "-") {
    await download_all(session.page, downloads);
  }
  console.log((best / 1000).toFixed(3), webassembly_memory, Math.max(...peaks));
} finally {
  await session.close();
}
