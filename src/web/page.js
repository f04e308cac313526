// The page: takes the document from the file input or a drop, hands it with
// the chosen settings to the imposer's worker, shows the progress, then the
// summary and the printing steps as the command line writes them, the files
// to download under the command line's names and a picture of the first
// sheets; or the command line's failure line. The test print is made the
// same way, without a document.
import { build_settings_form, chosen_settings, complete_form } from "./settings_form.js";
import { sheet_picture } from "./sheet_picture.js";

const by_id = (id) => document.getElementById(id);
const file_input = by_id("document");
const drop_zone = by_id("document-drop");
const options = by_id("options");
const status = by_id("status");
const status_text = by_id("status-text");
const progress = by_id("progress");
const failure = by_id("failure");
const booklet = by_id("booklet");
const booklet_heading = by_id("booklet-heading");
const first_sheets = by_id("first-sheets");

const worker = new Worker("worker.js", { type: "module" });
let chosen_document = null;
// The booklet or the test print, whichever was asked for last, and the
// settings it was asked for with: a change of them makes it again. A field
// that loses the focus reports a change even when its value is the one the
// run already had, as when a download is clicked after typing a value and
// then choosing the document.
let asked_for = null;
let asked_with = "";
let current_run = 0;
let running_text = "";
let download_addresses = [];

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
}

function size_in_words(bytes) {
  return bytes < 1024 * 1024 ? `${Math.ceil(bytes / 1024)} KB` : `${(bytes / 1024 / 1024).toFixed(1).replace(".", ",")} MB`;
}

function download_link(file) {
  const address = URL.createObjectURL(new Blob([file.bytes], { type: "application/pdf" }));
  download_addresses.push(address);
  const link = document.createElement("a");
  link.href = address;
  link.download = file.name;
  link.textContent = file.name;
  const item = document.createElement("li");
  item.append(link, ` (${size_in_words(file.bytes.byteLength)})`);
  return item;
}

// The status region is busy from the start of a run to its end, and names
// what the run makes, the document or the test print; each run is a measure
// "Heft" in the browser's performance timeline.
function begin_run(name, heading, text) {
  performance.mark("Heft-Beginn");
  forget_booklet();
  booklet_heading.textContent = heading;
  running_text = text;
  status.dataset.run = name;
  status.setAttribute("aria-busy", "true");
  show_status(text, 0);
}

function end_run(text) {
  show_status(text);
  status.setAttribute("aria-busy", "false");
  performance.measure("Heft", "Heft-Beginn");
}

function show_failure(line) {
  failure.textContent = line;
  failure.hidden = false;
  end_run("Kein Heft erzeugt.");
}

function show_booklet(description, files) {
  const warnings = by_id("warnings");
  warnings.textContent = description.warnings.join("\n");
  warnings.hidden = description.warnings.length === 0;
  by_id("downloads").replaceChildren(...files.map(download_link));
  by_id("steps").textContent = description.steps;
  by_id("picture").replaceChildren(sheet_picture(description));
  first_sheets.hidden = description.sheets.length === 0;
  booklet.hidden = false;
  end_run(files.length === 1 ? "Fertig: eine Datei zum Herunterladen." : `Fertig: ${files.length} Dateien zum Herunterladen.`);
}

function ask_for(making) {
  asked_for = making;
  asked_with = chosen_settings(options);
  return asked_with;
}

async function impose() {
  const settings = ask_for(impose);
  const run = ++current_run;
  begin_run(chosen_document.name, "Ihr Heft", `${chosen_document.name}: das Heft wird erzeugt …`);
  const bytes = await chosen_document.arrayBuffer();
  if (run === current_run) {
    worker.postMessage({ run, name: chosen_document.name, bytes, settings }, [bytes]);
  }
}

function make_test_print() {
  const settings = ask_for(make_test_print);
  const run = ++current_run;
  begin_run("Testdruck", "Ihr Testdruck", "Der Testdruck wird erzeugt …");
  worker.postMessage({ run, settings });
}

function settings_changed() {
  if (asked_for !== null && chosen_settings(options) !== asked_with) {
    asked_for();
  }
}

function take_document(file) {
  if (file) {
    chosen_document = file;
    impose();
  }
}

worker.onmessage = ({ data }) => {
  if (data.ready) {
    complete_form(options, { sheet_formats: data.sheet_formats });
    file_input.disabled = false;
    show_status("Bereit: bitte eine PDF-Datei wählen.");
  } else if (data.unavailable !== undefined) {
    show_failure(`Das Programm kann in diesem Browser nicht geladen werden: ${data.unavailable}`);
  } else if (data.run !== current_run) {
    // A run whose document or settings have changed since.
  } else if (data.progress !== undefined) {
    show_status(running_text, data.progress);
  } else if (data.description.failure !== undefined) {
    show_failure(data.description.failure);
  } else {
    show_booklet(data.description, data.files);
  }
};

build_settings_form(options, settings_changed, { test_print: make_test_print });
file_input.addEventListener("change", () => take_document(file_input.files[0]));
drop_zone.addEventListener("dragover", (event) => {
  event.preventDefault();
  drop_zone.classList.add("dragging");
});
drop_zone.addEventListener("dragleave", () => drop_zone.classList.remove("dragging"));
drop_zone.addEventListener("drop", (event) => {
  event.preventDefault();
  drop_zone.classList.remove("dragging");
  if (!file_input.disabled) {
    take_document(event.dataTransfer.files[0]);
  }
});
