// Imposes a document in the browser page, in headless Chromium, several
// times and writes the best time in seconds, from choosing the document to
// the booklet shown (the page's measure "Heft"), and saves the files of the
// last run into a folder.
//   node bench/web_bench.mjs PAGE_FOLDER DOCUMENT RUNS DOWNLOADS [OPTION...]
import { download_all, impose_in_page, open_page, wait_until_ready } from "../tests/web/browser.mjs";

const [page_folder, document_path, runs, downloads, ...options] = process.argv.slice(2);
const session = await open_page(page_folder);
try {
  await session.page.goto(`${session.origin}/`);
  await wait_until_ready(session.page);
  for (const option of options) {
    await session.page.click(`#options [data-option="${option}"]`);
  }
  let best = Infinity;
  for (let run = 0; run < Number(runs); ++run) {
    const shown = await impose_in_page(session.page, document_path);
    if (shown.failure !== null) {
      throw new Error(shown.failure);
    }
    const took = await session.page.evaluate(() => performance.getEntriesByName("Heft").at(-1).duration);
    best = Math.min(best, took);
  }
  await download_all(session.page, downloads);
  console.log((best / 1000).toFixed(3));
} finally {
  await session.close();
}
