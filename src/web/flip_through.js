// The preview of the folded booklet, below the sheet picture: its first
// page, the printing steps drawn, and then its booklet pages as a
// flip-through, the way the reader sees the booklet: the front cover alone,
// every spread, the back cover, mirrored for a booklet read from right to
// left. The buttons and the arrow keys turn the pages, Home and End go to
// the covers, and the position is announced. The pages are rendered by
// pdf.js from the preview's Blob, only those in view: the spread shown and
// the steps' drawing.
import { opened, pdf_library, rendered_canvas } from "./sheet_rendering.js";

const by_id = (id) => document.getElementById(id);
const folded = by_id("folded");
const step_drawing = by_id("step-drawing");
const flip_through = by_id("flip-through");
const spread_holder = by_id("spread");
const position = by_id("spread-position");
const previous_button = by_id("previous-spread");
const next_button = by_id("next-spread");

// Pixels across a page at most, and across the steps' drawing.
const largest_page_width = 600;
const largest_drawing_width = 1200;

// The spreads of a booklet of `pages` pages, each [left, right] with 0 where
// no page lies: the front cover alone on the right, each even page beside
// the odd one after it, the back cover alone on the left; each mirrored when
// the booklet reads from right to left.
export function spreads_of(pages, right_to_left) {
  const spreads = [[0, 1]];
  for (let left = 2; left <= pages; left += 2) {
    spreads.push([left, left < pages ? left + 1 : 0]);
  }
  return right_to_left ? spreads.map(([left, right]) => [right, left]) : spreads;
}

function position_words(spread, pages) {
  const [first, second] = spread.filter((page) => page > 0).sort((one, other) => one - other);
  return second === undefined ? `Seite ${first} von ${pages}` : `Seiten ${first} und ${second} von ${pages}`;
}

// The preview shown: its opened file, spreads and the one in view.
let shown = null;

function busy(is) {
  folded.setAttribute("aria-busy", String(is));
}

function pixels_across(element, largest) {
  return Math.min(largest, Math.max(100, Math.round(element.clientWidth * devicePixelRatio)));
}

// A half of the spread: the page's rendering, or its number alone until
// then or where pdf.js cannot render it; nothing where no page lies.
function slot(page, canvas) {
  const made = document.createElement("div");
  made.className = page === 0 ? "slot empty" : "slot";
  made.dataset.page = String(page);
  if (canvas) {
    canvas.setAttribute("role", "img");
    canvas.setAttribute("aria-label", `Seite ${page}`);
    made.append(canvas);
  } else if (page > 0) {
    made.textContent = `Seite ${page}`;
  }
  return made;
}

// Booklet page `page` is the preview's page after the steps' drawing.
async function rendered_spread(file, spread, width) {
  return Promise.all(spread.map((page) => (page === 0 ? null : rendered_canvas(file, page, width).catch(() => null))));
}

async function show_spread(at) {
  const preview = shown;
  preview.at = at;
  const spread = preview.spreads[at];
  position.textContent = position_words(spread, preview.pages);
  previous_button.setAttribute("aria-disabled", String(at === 0));
  next_button.setAttribute("aria-disabled", String(at === preview.spreads.length - 1));
  busy(true);
  const canvases = await rendered_spread(preview.file, spread, pixels_across(spread_holder, 2 * largest_page_width) / 2);
  // Only the spread asked for last, of the preview still shown.
  if (shown === preview && preview.at === at) {
    spread_holder.replaceChildren(...spread.map((page, half) => slot(page, canvases[half])));
    busy(false);
  }
}

// A step through the booklet: 1 forward, -1 back, as far as the covers.
function turn(by) {
  if (shown?.spreads.length > 0) {
    const at = Math.min(shown.spreads.length - 1, Math.max(0, shown.at + by));
    if (at !== shown.at) {
      show_spread(at);
    }
  }
}

export function forget_flip_through() {
  shown?.task?.destroy();
  shown = null;
  folded.hidden = true;
  busy(false);
  step_drawing.replaceChildren();
  spread_holder.replaceChildren();
  position.textContent = "";
}

// Shows the preview in the Blob, whose spreads read from right to left
// where `right_to_left` says so. A preview forgotten meanwhile gets nothing.
export async function show_flip_through(blob, right_to_left) {
  forget_flip_through();
  const preview = { task: null, file: null, spreads: [], pages: 0, at: 0, right_to_left };
  shown = preview;
  folded.hidden = false;
  busy(true);
  try {
    const library = await pdf_library();
    if (shown !== preview) {
      return;
    }
    preview.task = opened(library, blob);
    const file = await preview.task.promise;
    const drawing = await rendered_canvas(file, 0, pixels_across(step_drawing, largest_drawing_width));
    if (shown !== preview) {
      return;
    }
    drawing.setAttribute("role", "img");
    drawing.setAttribute("aria-label", "Die Druckschritte als Zeichnung; in Worten stehen sie unter „So wird gedruckt“");
    step_drawing.replaceChildren(drawing);
    Object.assign(preview, { file, pages: file.numPages - 1, spreads: spreads_of(file.numPages - 1, right_to_left) });
    await show_spread(0);
  } catch {
    // Without pdf.js the preview is still there to download.
    if (shown === preview) {
      folded.hidden = true;
      busy(false);
    }
  }
}

previous_button.addEventListener("click", () => turn(-1));
next_button.addEventListener("click", () => turn(1));
// The arrow keys turn the pages the way they lie: from right to left, the
// left arrow goes forward.
flip_through.addEventListener("keydown", (event) => {
  const forward = shown?.right_to_left ? "ArrowLeft" : "ArrowRight";
  const back = shown?.right_to_left ? "ArrowRight" : "ArrowLeft";
  const steps = { [forward]: 1, [back]: -1, Home: -Infinity, End: Infinity };
  if (steps[event.key] !== undefined && !event.altKey && !event.ctrlKey && !event.metaKey) {
    event.preventDefault();
    turn(steps[event.key]);
  }
});
