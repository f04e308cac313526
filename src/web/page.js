// The page: takes the document from the file input or a drop, hands it with
// the chosen settings to the imposer's worker, shows the progress, then the
// summary and the printing steps as the command line writes them, the files
// to download under the command line's names and a picture of the first
// sheets; or the command line's failure line.
import { build_settings_form, chosen_settings, fill_lists } from "./settings_form.js";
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

const worker = new Worker("worker.js", { type: "module" });
let chosen_document = null;
let current_run = 0;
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
// the run's document; each run is a measure "Heft" in the browser's
// performance timeline.
function begin_run(name) {
  performance.mark("Heft-Beginn");
  status.dataset.document = name;
  status.setAttribute("aria-busy", "true");
  show_status(`${name}: das Heft wird erzeugt …`, 0);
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
  booklet.hidden = false;
  end_run(files.length === 1 ? "Fertig: eine Datei zum Herunterladen." : `Fertig: ${files.length} Dateien zum Herunterladen.`);
}

async function impose() {
  if (chosen_document === null) {
    return;
  }
  const run = ++current_run;
  forget_booklet();
  begin_run(chosen_document.name);
  const bytes = await chosen_document.arrayBuffer();
  if (run === current_run) {
    worker.postMessage({ run, name: chosen_document.name, bytes, settings: chosen_settings(options) }, [bytes]);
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
    fill_lists(options, { sheet_formats: data.sheet_formats });
    file_input.disabled = false;
    show_status("Bereit: bitte eine PDF-Datei wählen.");
  } else if (data.unavailable !== undefined) {
    show_failure(`Das Programm kann in diesem Browser nicht geladen werden: ${data.unavailable}`);
  } else if (data.run !== current_run) {
    // A run whose document or settings have changed since.
  } else if (data.progress !== undefined) {
    show_status(`${chosen_document.name}: das Heft wird erzeugt …`, data.progress);
  } else if (data.description.failure !== undefined) {
    show_failure(data.description.failure);
  } else {
    show_booklet(data.description, data.files);
  }
};

build_settings_form(options, impose);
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
