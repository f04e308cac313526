// The written sheet pages, rendered small by pdf.js under the sheet
// picture's numbers: each side of the picture names its file and page, so
// that what it shows is what gets printed, for every option. pdf.js is
// loaded the first time a booklet is shown, not with the page, which keeps
// the first load small; it reads each file in ranges, as it asks for them,
// from the file's Blob, never the whole file at once. Where pdf.js cannot
// be loaded or a page not rendered, the picture keeps its numbers alone.
import { show_rendered_side } from "./sheet_picture.js";

// Pixels across one side: about twice what the picture shows on a screen.
const rendered_width = 480;
const range_size = 256 * 1024;

let loading = null;

// pdf.js and its worker, for every booklet shown from now on.
export function pdf_library() {
  loading ??= import("./pdfjs/pdf.min.js").then((pdfjs) => {
    pdfjs.GlobalWorkerOptions.workerSrc = new URL("pdfjs/pdf.worker.min.js", import.meta.url).href;
    return { pdfjs, worker: new pdfjs.PDFWorker() };
  });
  return loading.catch((failure) => {
    loading = null;
    throw failure;
  });
}

export function opened({ pdfjs, worker }, blob) {
  const source = new pdfjs.PDFDataRangeTransport(blob.size, null);
  source.requestDataRange = (begin, end) => {
    blob
      .slice(begin, end)
      .arrayBuffer()
      .then((bytes) => source.onDataRange(begin, new Uint8Array(bytes)));
  };
  return pdfjs.getDocument({ range: source, length: blob.size, rangeChunkSize: range_size, disableAutoFetch: true, disableStream: true, worker });
}

// Page `number` (from 0) of the opened file, rendered `width` pixels across.
export async function rendered_canvas(file, number, width) {
  const page = await file.getPage(number + 1);
  const viewport = page.getViewport({ scale: width / page.getViewport({ scale: 1 }).width });
  const canvas = document.createElement("canvas");
  canvas.width = Math.round(viewport.width);
  canvas.height = Math.round(viewport.height);
  await page.render({ canvas, viewport }).promise;
  page.cleanup();
  return canvas;
}

async function rendered_page(file, number) {
  const canvas = await rendered_canvas(file, number, rendered_width);
  return new Promise((done) => canvas.toBlob(done));
}

let shown_addresses = [];

export function forget_rendered_pages() {
  shown_addresses.forEach((address) => URL.revokeObjectURL(address));
  shown_addresses = [];
}

// Renders the pages the picture's sides name, from the files, into it; the
// holder is busy meanwhile. A picture replaced meanwhile gets nothing.
export async function render_sheet_pages(holder, files) {
  const picture = holder.firstElementChild;
  const sides = [...picture.querySelectorAll(".side")].filter((side) => Number(side.dataset.file) >= 0);
  holder.setAttribute("aria-busy", "true");
  const tasks = new Map();
  try {
    const library = await pdf_library();
    for (const side of sides) {
      const file = Number(side.dataset.file);
      if (!tasks.has(file)) {
        tasks.set(file, opened(library, files[file].blob));
      }
      const image = await rendered_page(await tasks.get(file).promise, Number(side.dataset.page));
      if (!picture.isConnected) {
        return;
      }
      const address = URL.createObjectURL(image);
      shown_addresses.push(address);
      show_rendered_side(side, address);
    }
  } catch {
    // The numbers alone tell the sides all the same.
  } finally {
    tasks.forEach((task) => task.destroy());
    if (picture.isConnected) {
      holder.setAttribute("aria-busy", "false");
    }
  }
}
