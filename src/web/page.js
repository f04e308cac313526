// The page: takes the documents from the file input or a drop anywhere on
// the window, in an order the user can change, hands them with the chosen
// settings to a worker of the imposer, which makes one booklet of them and
// reads them from their files, shows the progress, then the summary and the
// printing steps as the command line writes them, the files to download
// under the command line's names and a picture of the first sheets, with
// the written sheet pages rendered in it, and the preview, where one is
// made, as a flip-through; or the failure line. The test
// print is made the same way, without a document.
// A run is cancelled by ending its worker, and a run that made the worker's
// memory grow gives it back the same way.
import { build_settings_form, chosen_files, chosen_settings, complete_form } from "./settings_form.js";
import { sheet_picture } from "./sheet_picture.js";
import { forget_rendered_pages, render_sheet_pages } from "./sheet_rendering.js";
import { forget_flip_through, show_flip_through } from "./flip_through.js";

const by_id = (id) => document.getElementById(id);
const file_input = by_id("document");
const options = by_id("options");
const status = by_id("status");
const status_text = by_id("status-text");
const progress = by_id("progress");
const cancel_button = by_id("cancel");
const failure = by_id("failure");
const booklet = by_id("booklet");
const booklet_heading = by_id("booklet-heading");
const first_sheets = by_id("first-sheets");
const document_list = by_id("documents");
const more_documents = by_id("more-documents");
const drop_overlay = by_id("drop-overlay");
const ready_text = "Bereit: bitte eine PDF-Datei wählen.";
// Where the options stand beside the result instead of above it.
const wide_screen = matchMedia("(min-width: 60rem)");

// The documents of the booklet, in its order.
let chosen_documents = [];
// The booklet or the test print, whichever was asked for last, and the
// settings it was asked for with: a change of them makes it again. A field
// that loses the focus reports a change even when its value is the one the
// run already had, as when a download is clicked after typing a value and
// then choosing the document.
let asked_for = null;
let asked_with = "";
// The cover the booklet was asked for with: another one makes it again.
let asked_cover;
let current_run = 0;
let running = false;
let running_text = "";
// Whether the run's end takes the focus to what it shows: after choosing a
// document or pressing a button, not after changing an option.
let focus_on_end = false;
let download_addresses = [];
let loaded = false;

// The worker that takes the next run: loading, or ready for it; and the
// module the first one compiled, for every later one.
let imposer = null;
let compiled = null;

function start_imposer() {
  const worker = new Worker("worker.js", { type: "module" });
  worker.postMessage({ compiled });
  const started = { worker, ready: false, waiting: null, memory: 0 };
  worker.onmessage = ({ data }) => from_imposer(started, data);
  worker.onerror = (event) => {
    event.preventDefault();
    from_imposer(started, { unavailable: event.message || "worker.js lädt nicht" });
  };
  imposer = started;
}

// Ends the worker, and with it its run and its memory.
function replace_imposer() {
  imposer?.worker.terminate();
  start_imposer();
}

function send_to_imposer(message) {
  if (imposer === null) {
    start_imposer();
  }
  if (imposer.ready) {
    imposer.worker.postMessage(message);
  } else {
    imposer.waiting = message;
  }
}

// The text is replaced only when it changes: a screen reader announces each
// new text of the live region, and the progress bar moves a hundred times.
function show_status(text, share) {
  if (status_text.textContent !== text) {
    status_text.textContent = text;
  }
  progress.hidden = share === undefined;
  if (share !== undefined) {
    progress.value = share;
  }
}

function forget_booklet() {
  booklet.hidden = true;
  failure.hidden = true;
  by_id("downloads").replaceChildren();
  download_addresses.forEach((address) => URL.revokeObjectURL(address));
  download_addresses = [];
  by_id("picture").replaceChildren();
  by_id("picture").setAttribute("aria-busy", "false");
  forget_rendered_pages();
  forget_flip_through();
  by_id("no-preview").hidden = true;
}

function size_in_words(bytes) {
  return bytes < 1024 * 1024 ? `${Math.ceil(bytes / 1024)} KB` : `${(bytes / 1024 / 1024).toFixed(1).replace(".", ",")} MB`;
}

function download_link(file) {
  const address = URL.createObjectURL(file.blob);
  download_addresses.push(address);
  const link = document.createElement("a");
  link.href = address;
  link.download = file.name;
  link.textContent = file.name;
  const item = document.createElement("li");
  item.append(link, ` (${size_in_words(file.blob.size)})`);
  return item;
}

// A run replaces the one still going, if any. The status region is busy
// from its start to its end, and names what it makes, the document or the
// test print; each run is a measure "Heft" in the browser's performance
// timeline, with the memory its imposer took.
function begin_run(name, heading, text, message) {
  if (running) {
    replace_imposer();
  }
  running = true;
  performance.mark("Heft-Beginn");
  forget_booklet();
  booklet_heading.textContent = heading;
  running_text = text;
  status.dataset.run = name;
  status.setAttribute("aria-busy", "true");
  show_status(text, 0);
  cancel_button.hidden = false;
  if (focus_on_end) {
    status.scrollIntoView({ block: "nearest" });
  }
  send_to_imposer({ run: ++current_run, ...message });
}

function end_run(text, memory = 0) {
  running = false;
  cancel_button.hidden = true;
  show_status(text);
  status.setAttribute("aria-busy", "false");
  performance.measure("Heft", { start: "Heft-Beginn", detail: { webassembly_memory: memory } });
}

function show_failure(line, memory) {
  failure.textContent = line;
  failure.hidden = false;
  end_run("Kein Heft erzeugt.", memory);
  if (focus_on_end) {
    failure.focus();
  }
}

function show_booklet({ description, files, memory }) {
  const warnings = by_id("warnings");
  warnings.textContent = description.warnings.join("\n");
  warnings.hidden = description.warnings.length === 0;
  by_id("downloads").replaceChildren(...files.map(download_link));
  by_id("steps").textContent = description.steps;
  by_id("picture").replaceChildren(sheet_picture(description));
  first_sheets.hidden = description.sheets.length === 0;
  if (description.sheets.length > 0) {
    render_sheet_pages(by_id("picture"), files);
  }
  const preview = files.find((file) => file.name === description.preview?.file);
  if (preview) {
    show_flip_through(preview.blob, description.preview.right_to_left);
  }
  by_id("no-preview").hidden = preview !== undefined || asked_for !== impose;
  booklet.hidden = false;
  end_run(files.length === 1 ? "Fertig: eine Datei zum Herunterladen." : `Fertig: ${files.length} Dateien zum Herunterladen.`, memory);
  if (focus_on_end) {
    booklet_heading.focus();
  }
}

function cancel_run() {
  replace_imposer();
  end_run("Abgebrochen: kein Heft erzeugt.");
  file_input.focus();
}

function from_imposer(source, data) {
  if (source !== imposer) {
    // A worker replaced since.
  } else if (data.ready) {
    source.ready = true;
    source.memory = data.memory;
    compiled = data.compiled;
    if (source.waiting !== null) {
      source.worker.postMessage(source.waiting);
      source.waiting = null;
    }
    if (!loaded) {
      loaded = true;
      complete_form(options, { sheet_formats: data.sheet_formats, foldings: data.foldings });
      file_input.disabled = false;
      show_status(ready_text);
    }
  } else if (data.unavailable !== undefined) {
    // The next run tries again with a fresh worker.
    source.worker.terminate();
    imposer = null;
    if (running || !loaded) {
      failure.textContent = `Das Programm kann in diesem Browser nicht geladen werden: ${data.unavailable}`;
      failure.hidden = false;
      if (running) {
        end_run("Kein Heft erzeugt.");
      } else {
        show_status("Nicht bereit.");
      }
    }
  } else if (data.run !== current_run) {
    // A run whose document or settings have changed since.
  } else if (data.progress !== undefined) {
    show_status(running_text, data.progress);
  } else {
    if (!(data.memory <= source.memory)) {
      replace_imposer();
    }
    if (data.description.failure !== undefined) {
      show_failure(data.description.failure, data.memory);
    } else {
      show_booklet(data);
    }
  }
}

function ask_for(making) {
  asked_for = making;
  asked_with = chosen_settings(options);
  asked_cover = chosen_files().cover;
  return asked_with;
}

function impose() {
  const settings = ask_for(impose);
  const names = chosen_documents.map((file) => file.name).join(", ");
  begin_run(names, "Ihr Heft", `${names}: das Heft wird erzeugt …`, { documents: chosen_documents, cover: asked_cover, settings });
}

function make_test_print() {
  const settings = ask_for(make_test_print);
  focus_on_end = true;
  begin_run("Testdruck", "Ihr Testdruck", "Der Testdruck wird erzeugt …", { settings });
}

function settings_changed() {
  const cover_changed = asked_for === impose && chosen_files().cover !== asked_cover;
  if (asked_for !== null && (cover_changed || chosen_settings(options) !== asked_with)) {
    focus_on_end = false;
    asked_for();
  }
}

// Without documents there is no booklet: a run of one ends, and so does
// what it showed.
function forget_documents() {
  if (asked_for === impose) {
    asked_for = null;
    if (running) {
      replace_imposer();
      end_run(ready_text);
    } else {
      show_status(ready_text);
    }
    forget_booklet();
  }
}

// The list of the documents in their order, each with buttons that move it
// or remove it; each button's name says which document it is about.
function document_item(file, at) {
  const button = (action, text, disabled) => {
    const made = document.createElement("button");
    Object.assign(made, { type: "button", textContent: text, disabled });
    Object.assign(made.dataset, { action, at });
    made.setAttribute("aria-label", `${file.name} ${text}`);
    return made;
  };
  const name = document.createElement("span");
  name.className = "document-name";
  name.textContent = file.name;
  const item = document.createElement("li");
  const last = at === chosen_documents.length - 1;
  item.append(name, ` (${size_in_words(file.size)}) `, button("up", "nach oben", at === 0), button("down", "nach unten", last), button("remove", "entfernen", false));
  return item;
}

function show_documents() {
  document_list.replaceChildren(...chosen_documents.map(document_item));
  document_list.hidden = chosen_documents.length === 0;
  by_id("more-documents-choice").hidden = chosen_documents.length === 0;
}

function documents_changed() {
  show_documents();
  if (chosen_documents.length === 0) {
    forget_documents();
  } else {
    impose();
  }
}

// A move or a removal makes the booklet again; the focus stays with the
// document moved, on a button that can still be used, or goes to the next
// one's "entfernen", or to the file input once the list is empty.
function change_order(event) {
  const button = event.target.closest("button");
  if (button === null) {
    return;
  }
  const at = Number(button.dataset.at);
  const { action } = button.dataset;
  const [taken] = chosen_documents.splice(at, 1);
  let focus_at = Math.min(at, chosen_documents.length - 1);
  let focus_action = action;
  if (action !== "remove") {
    focus_at = action === "up" ? at - 1 : at + 1;
    chosen_documents.splice(focus_at, 0, taken);
    if (focus_at === 0 || focus_at === chosen_documents.length - 1) {
      focus_action = action === "up" ? "down" : "up";
    }
  }
  focus_on_end = false;
  documents_changed();
  (document_list.querySelector(`[data-at="${focus_at}"][data-action="${focus_action}"]`) ?? file_input).focus();
}

// The files chosen replace the list, which from then on says what the
// booklet is made of: the input is emptied, so that it names no file the
// list no longer has, and the same file can be chosen again.
function take_documents(files) {
  if (files.length > 0) {
    chosen_documents = [...files];
    file_input.value = "";
    focus_on_end = true;
    documents_changed();
  }
}

// Files from another folder, which one choice cannot reach, go after the
// others.
function add_documents() {
  if (more_documents.files.length > 0) {
    chosen_documents.push(...more_documents.files);
    more_documents.value = "";
    focus_on_end = true;
    documents_changed();
  }
}

// The whole window takes a dragged file, with an overlay that says so; a
// drop anywhere is the page's, so that the browser never opens the file
// itself. Entering and leaving the page's elements come in pairs.
let drags_inside = 0;
const carries_files = (event) => event.dataTransfer?.types.includes("Files");
const hide_overlay = () => {
  drags_inside = 0;
  drop_overlay.hidden = true;
};
window.addEventListener("dragenter", (event) => {
  if (carries_files(event)) {
    event.preventDefault();
    drags_inside += 1;
    drop_overlay.hidden = false;
  }
});
window.addEventListener("dragover", (event) => {
  if (carries_files(event)) {
    event.preventDefault();
    event.dataTransfer.dropEffect = file_input.disabled ? "none" : "copy";
  }
});
window.addEventListener("dragleave", (event) => {
  if (carries_files(event) && --drags_inside <= 0) {
    hide_overlay();
  }
});
window.addEventListener("drop", (event) => {
  if (carries_files(event)) {
    event.preventDefault();
    hide_overlay();
    if (!file_input.disabled) {
      take_documents(event.dataTransfer.files);
    }
  }
});

const foldings = build_settings_form(options, settings_changed, { test_print: make_test_print });
const unfold_on_wide_screen = () => foldings.forEach((folding) => (folding.open = wide_screen.matches));
unfold_on_wide_screen();
wide_screen.addEventListener("change", unfold_on_wide_screen);
file_input.addEventListener("change", () => take_documents(file_input.files));
document_list.addEventListener("click", change_order);
more_documents.addEventListener("change", add_documents);
cancel_button.addEventListener("click", cancel_run);
start_imposer();

// Kept for reloads without the network; the page works without it too, as
// where the browser allows no service worker.
navigator.serviceWorker?.register("service_worker.js").catch(() => {});
