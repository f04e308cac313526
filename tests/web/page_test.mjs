// The browser page in headless Chromium against bogenlauf-pdf, on one table
// of cases: each document is imposed by the command line (in a UTF-8
// locale) and by the page with the same options. The page's downloads must
// be the command line's files byte for byte and under the same names, its
// texts the command line's output, its failure and warning lines the
// command line's messages without the program's name in front. The server
// stops once the page is loaded and has shown a first booklet (pdf.js comes
// only then), so that every case also shows that the page needs nothing
// more from it: its service worker keeps its files, for
// the fresh worker of each run and for a reload. No request may go anywhere
// but to the page's own files. Then what a user does besides: a file
// changed after it was chosen, a cancelled run, a drop anywhere on the
// window, and at the size of a laptop's screen and of a phone the result in
// view and no violation that axe-core finds, before, during and after a run.
// Ends with status 77 (skipped) when Chromium, the driver or the built page
// is missing.
//   node page_test.mjs PAGE_FOLDER BOGENLAUF_PDF MAKE_TEST_DOCUMENT
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync } from "node:fs";
import { mkdir, mkdtemp, readdir, readFile, rm, stat, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";

const [page_folder, program, document_maker] = process.argv.slice(2).map((given) => path.resolve(given));

function skip(reason) {
  console.log(`${reason}: skipped`);
  process.exit(77);
}

const chromium = process.env.CHROMIUM ?? "/usr/bin/chromium";
if (!existsSync(chromium)) {
  skip("chromium is missing (Debian: apt-get install chromium)");
}
if (!existsSync(path.join(page_folder, "imposer.wasm"))) {
  skip(`the page is not built in ${page_folder} (make web, with Debian's emscripten)`);
}
const axe_script = fileURLToPath(new URL("node_modules/axe-core/axe.min.js", import.meta.url));
if (!existsSync(fileURLToPath(new URL("node_modules/puppeteer-core", import.meta.url))) || !existsSync(axe_script)) {
  skip("puppeteer-core or axe-core is missing (npm ci --prefix tests/web)");
}
if (spawnSync("qpdf", ["--version"]).error) {
  skip("qpdf is missing (Debian: apt-get install qpdf); it encrypts documents");
}
if (spawnSync("pdftoppm", ["-v"]).error) {
  skip("pdftoppm is missing (Debian: apt-get install poppler-utils); it renders the downloaded files");
}
const browser = await import("./browser.mjs");
const pictures = await import("./coarse_pictures.mjs");

// The documents: made by the test document maker, or bytes of their own.
const made = (pages, ...extra) => async (file) => {
  const run = spawnSync(document_maker, [file, String(pages), ...extra], { encoding: "utf8" });
  assert.equal(run.status, 0, run.stderr);
};
const bytes = (content) => async (file) => writeFile(file, content);
// A document encrypted by qpdf with these arguments of --encrypt.
const encrypted = (pages, ...encryption) => async (file) => {
  await made(pages)(`${file}.offen`);
  const run = spawnSync("qpdf", ["--allow-weak-crypto", "--encrypt", ...encryption, "--", `${file}.offen`, file], { encoding: "utf8" });
  assert.equal(run.status, 0, run.stderr);
  await rm(`${file}.offen`);
};
// A readable document whose cross-reference table is not where it says:
// read all the same, with a warning.
const repaired = (pages) => async (file) => {
  await made(pages)(file);
  const content = await readFile(file, "latin1");
  await writeFile(file, content.replace(/startxref\n\d+/, "startxref\n9"), "latin1");
};

// A document that needs a password to be opened.
const make_password_document = made(5, "--password", "geheim");

// Failures come first and between the others, so that each shows the page
// usable again right after it; values the command line refuses are among
// them. A case of several documents has them by name, in their order; a
// cover (--umschlag) is chosen in its own chooser. Where `first_sheet` is given, the picture must describe the first
// sheet so (the sides of bogenlauf's tables). Where `page_failure` is
// given, the page words the command line's reason in its own way. The test
// print has no document: the page makes it with its button.
const cases = [
  { document: "kaputt.pdf", make: bytes("%PDF-1.4\n1 0 obj\n<< /Type /Catalog\n"), options: [] },
  { document: "bericht.pdf", make: made(10), options: [], first_sheet: "außen links 8, rechts 5; innen links 6, rechts 7" },
  {
    document: "geheim.pdf",
    make: made(5, "--password", "geheim"),
    options: [],
    page_failure:
      "geheim.pdf: ist verschlüsselt und braucht ein Kennwort; bitte zuerst das Kennwort entfernen, etwa mit dem " +
      "Programm, das die Datei erstellt hat, und sie dann neu wählen",
  },
  { document: "oben.pdf", make: made(12), options: ["-w"], first_sheet: "außen links 12, rechts 1; innen links 2, rechts 11" },
  { document: "keine Lage.pdf", make: made(4), options: ["-l", "0"] },
  { options: ["--testdruck"] },
  { document: "notiz.txt", make: bytes("Das ist keine PDF-Datei.\n"), options: ["-d"] },
  { document: "duplex.pdf", make: made(12), options: ["-d"] },
  { document: "zu weit.pdf", make: made(4), options: ["--versatz", "99"] },
  { document: "hinten.pdf", make: made(10), options: ["--bedruckt-oben", "-d"] },
  { document: "lange Kante.pdf", make: made(9), options: ["-r"] },
  { document: "von unten.pdf", make: made(10), options: ["--unten-zuerst"] },
  { document: "rückwärts.pdf", make: made(6), options: ["--seiten", "5-2"] },
  { options: ["--testdruck", "-d"] },
  { document: "Lagen.pdf", make: made(20), options: ["-l", "2"] },
  { document: "kurz.pdf", make: made(3), options: ["--seiten", "2-7"] },
  { document: "von rechts.pdf", make: made(9), options: ["--rueckseite", "--rechts-nach-links"] },
  { document: "dick.pdf", make: made(16), options: ["--versatz", "1,5"] },
  { document: "geheftet.pdf", make: made(16), options: ["-l", "2", "--heftung", "4", "--heftung-rand", "20"] },
  { document: "geklebt.pdf", make: made(12), options: ["--bundsteg", "-2,5", "--rand", "5", "--skalierung", "fuellen"] },
  { options: ["--testdruck", "--rand", "8"] },
  { document: "Vorlage.pdf", make: made(6), options: ["--seitenrahmen", "anschnitt", "--skalierung", "original", "-b", "A3"] },
  { document: "zu groß.pdf", make: made(4), options: ["--skalierung", "original"] },
  { document: "Auszug.pdf", make: made(10), options: ["--seiten", "2-5,z"] },
  { document: "mit Vorschau.pdf", make: made(10), options: ["--vorschau", "-r"] },
  { document: "gross.PDF", make: made(8), options: ["-b", "A3"] },
  {
    document: "Übersicht.pdf",
    make: made(7),
    options: ["-d", "-r", "-b", "Letter"],
    first_sheet: "außen links leer, rechts 1; innen links 7 auf dem Kopf, rechts 2 auf dem Kopf",
  },
  { document: "Zeitung.pdf", make: made(8), options: ["-b", "Tabloid"] },
  { document: "Buchblock.pdf", make: made(9), options: ["--schneiden", "-l", "2", "--rechts-nach-links"] },
  { document: "Zine.pdf", make: made(10), options: ["--zine", "-d", "--rueckseite"] },
  { document: "kein Zine.pdf", make: made(10), options: ["--zine", "-l", "2"] },
  { document: "Taschenbuch.pdf", make: made(21), options: ["--falzung", "oktav", "-l", "2", "-w"] },
  {
    document: "eine Seite.pdf",
    make: made(1),
    options: ["-w", "-r"],
    first_sheet: "außen links leer, rechts 1; innen links leer, rechts leer",
  },
  { document: "repariert.pdf", make: repaired(6), options: [] },
  // Protected by the owner's password alone: imposed, with a note.
  { document: "AES-256.pdf", make: encrypted(6, "", "eigen", "256"), options: [] },
  { document: "AES-128.pdf", make: encrypted(6, "", "eigen", "128", "--use-aes=y"), options: ["-d"] },
  { document: "RC4.pdf", make: encrypted(6, "", "eigen", "128", "--use-aes=n", "--print=none"), options: [] },
  { documents: { "Teil 1.pdf": made(3), "Teil 2.pdf": made(6), "Teil 3.pdf": made(2) }, options: ["--seiten", "2-9"] },
  { documents: { "Kapitel A.pdf": made(3), "Kapitel B.pdf": made(5) }, options: ["--neue-seite-rechts", "-d", "-l", "1"] },
  { documents: { "Inhalt.pdf": made(7) }, cover: { "Umschlag.pdf": made(4) }, options: ["-d"] },
  { documents: { "Innen.pdf": made(6), "Anhang.pdf": made(3) }, cover: { "Titel.pdf": made(1) }, options: ["-w", "--vorschau"] },
  { documents: { "dünn.pdf": made(6) }, cover: { "zu viel.pdf": made(5) }, options: [] },
  { documents: { "Anfang.pdf": made(4), "defekt.pdf": bytes("%PDF-1.4\n1 0 obj\n<< /Type /Catalog\n") }, options: [] },
  {
    documents: { "offen.pdf": made(4), "zu.pdf": make_password_document },
    options: [],
    page_failure:
      "zu.pdf: ist verschlüsselt und braucht ein Kennwort; bitte zuerst das Kennwort entfernen, etwa mit dem " +
      "Programm, das die Datei erstellt hat, und sie dann neu wählen",
  },
];

// The sheets' proportions, short edge to long, that the picture must show.
const sheet_proportions = { A4: 210 / 297, A3: 297 / 420, Letter: 8.5 / 11, Tabloid: 11 / 17 };

const work = await mkdtemp(path.join(tmpdir(), "bogenlauf-page-test-"));
let session;

// The addresses the page asked for before a document was chosen, and those
// it asked for after choosing the first one.
let first_load = [];
let after_choosing = [];
// What the browser says it refused by the page's content security policy.
const refused = [];

before(async () => {
  session = await browser.open_page(page_folder);
  session.page.on("console", (message) => message.text().includes("Content Security Policy") && refused.push(message.text()));
  await session.page.goto(`${session.origin}/`);
  await browser.wait_until_ready(session.page);
  first_load = [...session.requests];
  // pdf.js comes once a document is chosen and is kept from then on.
  const [folder] = new_folders();
  await mkdir(folder);
  await made(4)(path.join(folder, "erstes.pdf"));
  await browser.impose_in_page(session.page, path.join(folder, "erstes.pdf"));
  await browser.wait_for_picture(session.page);
  after_choosing = session.requests.slice(first_load.length);
  await session.stop_serving();
});

after(async () => {
  await session?.close();
  await rm(work, { recursive: true, force: true });
});

// The case's documents, each with what makes it, in their order.
const documents_of = (c) => Object.entries(c.documents ?? (c.document ? { [c.document]: c.make } : {}));

function run_command_line(folder, options, documents = []) {
  const run = spawnSync(program, [...options, ...documents], { cwd: folder, encoding: "utf8", env: { ...process.env, LC_ALL: "C.UTF-8" } });
  return { status: run.status, out: run.stdout, err: run.stderr };
}

async function files_in(folder, leaving_out = []) {
  const names = (await readdir(folder)).filter((name) => !leaving_out.includes(name)).sort();
  return Promise.all(names.map(async (name) => ({ name, bytes: await readFile(path.join(folder, name)) })));
}

// Sets the page's controls as the command-line options say, each through
// its control as a user would, everything else to its default: a switch or
// a choice is clicked, a list chosen from, a value typed. Options with a
// value have it as the next argument.
async function choose_options(page, options) {
  const wanted = await page.evaluate((given) => {
    const state = {};
    const clicked = (control) => control.type === "checkbox" || control.type === "radio";
    for (const control of document.querySelectorAll("#options input[data-option]:not([type=file]), #options select[data-option]")) {
      state[control.id] = control.tagName === "SELECT" ? control.options[0].value : clicked(control) ? control.type === "radio" && control.dataset.option === "" : "";
    }
    for (let at = 0; at < given.length; ++at) {
      const control = document.querySelector(`#options [data-option="${given[at]}"]`);
      state[control.id] = clicked(control) ? true : given[++at];
    }
    return state;
  }, options);
  for (const [id, value] of Object.entries(wanted)) {
    const selector = `#${id}`;
    const { tag, current } = await page.$eval(selector, (control) => ({
      tag: control.tagName,
      current: control.type === "checkbox" || control.type === "radio" ? control.checked : control.value,
    }));
    if (current === value) {
      continue;
    }
    // On a narrow screen the control's group may be folded.
    await page.$eval(selector, (control) => control.closest("details").setAttribute("open", ""));
    if (typeof value === "boolean") {
      await page.click(selector);
    } else if (tag === "SELECT") {
      await page.select(selector, value);
    } else {
      await page.$eval(selector, (control) => (control.value = ""));
      await page.type(selector, value);
    }
  }
}

// A cover of an earlier case is removed with its button, as a user would.
async function remove_cover() {
  if (await session.page.$eval("#cover", (input) => input.files.length > 0)) {
    await session.page.$eval("#cover", (input) => input.closest("details").setAttribute("open", ""));
    await session.page.click("#cover-remove");
  }
}

// The page's line for the command line's message: without the program's
// name in front.
const without_program_name = (lines) => lines.replace(/^bogenlauf-pdf: /gm, "");

// Imposes the case's document in the page, or makes its test print, and
// compares with the command line's run in the folder.
async function check_case(c, folder, downloads) {
  await mkdir(folder);
  await mkdir(downloads);
  for (const [name, make] of documents_of(c)) {
    await make(path.join(folder, name));
  }
  const test_print = c.options.includes("--testdruck");
  await choose_options(session.page, c.options.filter((option) => option !== "--testdruck"));
  await remove_cover();
  for (const [name, make] of Object.entries(c.cover ?? {})) {
    await make(path.join(folder, name));
    await (await session.page.$("#cover")).uploadFile(path.join(folder, name));
  }
  const documents = documents_of(c).map(([name]) => name);
  const shown = test_print ? await browser.test_print_in_page(session.page) : await browser.impose_in_page(session.page, ...documents.map((name) => path.join(folder, name)));
  await compare_with_command_line(c, shown, folder, downloads, documents);
}

// What the page showed against the command line's run on the documents in
// the folder, in this order.
async function compare_with_command_line(c, shown, folder, downloads, documents) {
  const inputs = await readdir(folder);
  const cover = Object.keys(c.cover ?? {}).map((name) => `--umschlag=${name}`);
  const expected = run_command_line(folder, [...c.options, ...cover], documents);
  const test_print = c.options.includes("--testdruck");
  if (expected.status !== 0) {
    // After a wrong command line, the usage follows the line.
    const line = without_program_name(expected.err.split("\n")[0]);
    if (c.page_failure) {
      assert.ok(line.startsWith(c.page_failure.split(";")[0] + ";"), line);
      assert.equal(shown.failure, c.page_failure);
    } else {
      assert.equal(shown.failure, line);
    }
    assert.deepEqual(shown.files, []);
    return;
  }
  assert.equal(shown.failure, null);
  assert.equal(shown.steps, expected.out);
  assert.equal(shown.warnings, without_program_name(expected.err).replace(/\n$/, ""));
  if (c.first_sheet) {
    assert.ok(shown.picture.startsWith(`1. Bogen: ${c.first_sheet}.`), shown.picture);
  }
  if (!test_print) {
    const sheet = c.options.includes("-b") ? c.options[c.options.indexOf("-b") + 1] : "A4";
    assert.ok(Math.abs(shown.sheet_proportion - sheet_proportions[sheet]) < 0.01, `${shown.sheet_proportion} for ${sheet}`);
  }
  const written = await files_in(folder, inputs);
  assert.deepEqual([...shown.files].sort(), written.map((file) => file.name));
  await browser.download_all(session.page, downloads);
  const downloaded = await files_in(downloads);
  assert.deepEqual(downloaded.map((file) => file.name), shown.files.slice().sort());
  for (const file of downloaded) {
    assert.ok(file.bytes.equals(await readFile(path.join(folder, file.name))), `${file.name} differs from the command line's`);
  }
}

let folders = 0;
const new_folders = () => {
  folders += 1;
  return [path.join(work, `case-${folders}`), path.join(work, `downloads-${folders}`)];
};

for (const c of cases) {
  const named = documents_of(c).map(([name]) => name);
  test(`${named.join(" ")} ${c.options.join(" ")}`.trim(), () => check_case(c, ...new_folders()));
}

// The status line as the page shows it, once a run has ended.
const status_line = () => session.page.$eval("#status-text", (text) => text.textContent);

// Presses the list's button of that label by the keyboard, and waits for
// the run of the documents it leaves in the list, in their order.
async function press_in_list(label, documents) {
  await session.page.focus(`#documents button[aria-label="${label}"]`);
  return browser.shown_after(session.page, documents.join(", "), () => session.page.keyboard.press("Enter"));
}

const focused_label = () => session.page.evaluate(() => document.activeElement.getAttribute("aria-label"));

test("the documents' order, lengthened, changed and shortened by the keyboard, is the booklet's", async () => {
  const pages = { "eins.pdf": 3, "zwei.pdf": 5, "drei.pdf": 2, "vier.pdf": 4 };
  // Each comparison in a folder of its own, with the same documents, for
  // the command line's files alone.
  const documents_in_new_folder = async () => {
    const [folder, downloads] = new_folders();
    await mkdir(folder);
    await mkdir(downloads);
    for (const [name, count] of Object.entries(pages)) {
      await made(count)(path.join(folder, name));
    }
    return [folder, downloads];
  };
  const compare = async (shown, order) => compare_with_command_line({ options: [] }, shown, ...(await documents_in_new_folder()), order);
  const listed = () => session.page.$$eval("#documents .document-name", (names) => names.map((name) => name.textContent));
  const [folder] = await documents_in_new_folder();
  const [other_folder] = await documents_in_new_folder();
  await choose_options(session.page, []);
  const chosen = await browser.impose_in_page(session.page, ...["eins.pdf", "zwei.pdf", "drei.pdf"].map((name) => path.join(folder, name)));
  await compare(chosen, ["eins.pdf", "zwei.pdf", "drei.pdf"]);
  // One more from another folder goes at the end.
  const added = await browser.shown_after(session.page, "eins.pdf, zwei.pdf, drei.pdf, vier.pdf", async () =>
    (await session.page.$("#more-documents")).uploadFile(path.join(other_folder, "vier.pdf"))
  );
  assert.deepEqual(await listed(), ["eins.pdf", "zwei.pdf", "drei.pdf", "vier.pdf"]);
  await compare(added, ["eins.pdf", "zwei.pdf", "drei.pdf", "vier.pdf"]);

  const moved = await press_in_list("drei.pdf nach oben", ["eins.pdf", "drei.pdf", "zwei.pdf", "vier.pdf"]);
  assert.equal(await focused_label(), "drei.pdf nach oben");
  await compare(moved, ["eins.pdf", "drei.pdf", "zwei.pdf", "vier.pdf"]);
  // At the top, its "nach oben" cannot be used: the focus goes to "nach unten".
  await press_in_list("drei.pdf nach oben", ["drei.pdf", "eins.pdf", "zwei.pdf", "vier.pdf"]);
  assert.equal(await focused_label(), "drei.pdf nach unten");
  assert.equal(await session.page.$eval('#documents button[aria-label="drei.pdf nach oben"]', (button) => button.disabled), true);

  const removed = await press_in_list("eins.pdf entfernen", ["drei.pdf", "zwei.pdf", "vier.pdf"]);
  assert.equal(await focused_label(), "zwei.pdf entfernen");
  assert.deepEqual(await listed(), ["drei.pdf", "zwei.pdf", "vier.pdf"]);
  await compare(removed, ["drei.pdf", "zwei.pdf", "vier.pdf"]);
  // The last one removed, the focus goes to the one now last.
  await press_in_list("vier.pdf entfernen", ["drei.pdf", "zwei.pdf"]);
  assert.equal(await focused_label(), "zwei.pdf entfernen");

  // Once the list is empty, nothing is left to download.
  await press_in_list("drei.pdf entfernen", ["zwei.pdf"]);
  await session.page.focus('#documents button[aria-label="zwei.pdf entfernen"]');
  await session.page.keyboard.press("Enter");
  assert.equal(await session.page.evaluate(() => document.activeElement.id), "document");
  assert.equal(await session.page.$eval("#documents", (list) => list.hidden), true);
  assert.equal(await session.page.$eval("#more-documents-choice", (choice) => choice.hidden), true);
  assert.equal(await session.page.$eval("#booklet", (booklet) => booklet.hidden), true);
  assert.equal(await status_line(), "Bereit: bitte eine PDF-Datei wählen.");

  // The cover's "entfernen", pressed by the keyboard, leaves the focus on its chooser.
  await session.page.$eval("#cover", (input) => input.closest("details").setAttribute("open", ""));
  await (await session.page.$("#cover")).uploadFile(path.join(folder, "eins.pdf"));
  await session.page.focus("#cover-remove");
  await session.page.keyboard.press("Enter");
  assert.equal(await session.page.evaluate(() => document.activeElement.id), "cover");
  assert.deepEqual(await session.page.$eval("#cover", (input) => [input.files.length, input.nextElementSibling.hidden]), [0, true]);
});

// What the picture's title says of each side, in the order of its sides:
// each cell's place, page (0 for a blank one) and clockwise quarter turns;
// no cells for a side printed with nothing.
function described_sides(title) {
  const across = (word) => ({ links: 0, rechts: 1 })[word] ?? Number(word.split(" ")[1]) - 1;
  const turns = { "": 0, " nach rechts gedreht": 1, " auf dem Kopf": 2, " nach links gedreht": 3 };
  return title
    .split(/ ?\d+\. Bogen: /)
    .filter((sheet) => sheet)
    .flatMap((sheet) => sheet.replace(/\.$/, "").split("; "))
    .map((side) =>
      [...side.matchAll(/(?:(oben|unten) )?(links|rechts|Spalte \d+) (leer|\d+)( nach rechts gedreht| auf dem Kopf| nach links gedreht)?/g)].map(
        ([, down, place, page, turn = ""]) => ({ row: down === "unten" ? 1 : 0, column: across(place), page: page === "leer" ? 0 : Number(page), quarter_turns: turns[turn] })
      )
    );
}

const grid_of = (cells) => ({ columns: Math.max(...cells.map((cell) => cell.column)) + 1, rows: Math.max(...cells.map((cell) => cell.row)) + 1 });

// Each side of the picture as a grey picture of the given size, from the
// rendered page it shows, with its file and page (from 0); file -1 and no
// picture for a side written nowhere.
function pictured_sides(page, width, height) {
  return page.evaluate(
    async (width, height) => {
      const sides = [];
      for (const side of document.querySelectorAll("#picture .side")) {
        if (Number(side.dataset.file) < 0) {
          sides.push({ file: -1 });
          continue;
        }
        const image = new Image();
        image.src = side.querySelector("image").getAttribute("href");
        await image.decode();
        const canvas = new OffscreenCanvas(width, height);
        const drawing = canvas.getContext("2d");
        drawing.drawImage(image, 0, 0, width, height);
        const colours = drawing.getImageData(0, 0, width, height).data;
        const pixels = [];
        for (let at = 0; at < colours.length; at += 4) {
          pixels.push(Math.round(0.299 * colours[at] + 0.587 * colours[at + 1] + 0.114 * colours[at + 2]));
        }
        sides.push({ file: Number(side.dataset.file), page: Number(side.dataset.page), pixels });
      }
      return sides;
    },
    width,
    height
  );
}

// The faults a picture could have: the whole side turned, or each page
// turned in its own cell (as once with -r), or the columns in the opposite
// order.
const wrong_pictures = {
  "turned as a whole": (cells, { columns, rows }) =>
    cells.map((cell) => ({ ...cell, column: columns - 1 - cell.column, row: rows - 1 - cell.row, quarter_turns: (cell.quarter_turns + 2) % 4 })),
  "each page turned in its cell": (cells) => cells.map((cell) => ({ ...cell, quarter_turns: (cell.quarter_turns + 2) % 4 })),
  "the columns swapped": (cells, { columns }) => cells.map((cell) => ({ ...cell, column: columns - 1 - cell.column })),
};

// For a table of options: each side of the picture, put together from the
// document's pages as its title describes them, is closer to the side as
// poppler renders it from the downloaded file than any of the faults are;
// and the page's own rendering of the side is that side, not turned.
const picture_cases = [
  [],
  ["-w"],
  ["-r"],
  ["-w", "-r"],
  ["--bedruckt-oben"],
  ["--unten-zuerst"],
  ["-d"],
  ["-d", "-r"],
  ["-d", "--bedruckt-oben", "-r"],
  ["-l", "2"],
  ["--rechts-nach-links"],
  ["--rueckseite"],
  ["--seiten", "3-9"],
  ["-b", "A3", "-r"],
  ["--schneiden", "-r"],
  ["--schneiden", "-d", "--rechts-nach-links"],
  ["--zine"],
  ["--zine", "--rechts-nach-links", "--bedruckt-oben"],
  // The preview is written after the booklet's files.
  ["--vorschau", "-r"],
];
test("the sheet picture shows each page where and as the downloaded files have it", async () => {
  const [folder, downloads] = new_folders();
  await mkdir(folder);
  const document = path.join(folder, "Bilder.pdf");
  await writeFile(document, pictures.blocks_document(11));
  const width = 120;
  const document_pages = await Promise.all(Array.from({ length: 11 }, (_, at) => pictures.rendered_page(document, at + 1, "-r", "24")));
  for (const options of picture_cases) {
    await choose_options(session.page, options);
    const shown = await browser.impose_in_page(session.page, document);
    assert.equal(shown.failure, null, options.join(" "));
    await browser.wait_for_picture(session.page);
    const height = Math.round(width * shown.sheet_proportion);
    const sides = described_sides(shown.picture);
    const rendered = await pictured_sides(session.page, width, height);
    assert.equal(rendered.length, sides.length, options.join(" "));
    await rm(downloads, { recursive: true, force: true });
    await mkdir(downloads);
    await browser.download_all(session.page, downloads);
    for (const [at, cells] of sides.entries()) {
      const where = `${options.join(" ")}: side ${at + 1}`;
      if (rendered[at].file < 0) {
        assert.deepEqual(cells, [], `${where} is written nowhere`);
        continue;
      }
      const file = path.join(downloads, shown.files[rendered[at].file]);
      const printed = await pictures.rendered_page(file, rendered[at].page + 1, "-scale-to-x", String(width), "-scale-to-y", String(height));
      const grid = grid_of(cells);
      const side_of = (described) =>
        pictures.put_together(width, height, grid.columns, grid.rows, described.map((cell) => ({ ...cell, picture: document_pages[cell.page - 1] })));
      const described = pictures.difference(side_of(cells), printed);
      for (const [fault, made_wrong] of Object.entries(wrong_pictures)) {
        const wrong = side_of(made_wrong(cells, grid));
        if (pictures.difference(wrong, side_of(cells)) > 0) {
          assert.ok(2 * described < pictures.difference(wrong, printed), `${where}: the picture's description (${described}) is no closer than ${fault}`);
        }
      }
      const by_page = { width, height, pixels: Uint8Array.from(rendered[at].pixels) };
      const own = pictures.difference(by_page, printed);
      assert.ok(own < pictures.difference(pictures.turned_by_half_a_turn(by_page), printed), `${where}: the page's rendering is turned`);
    }
  }
});

test("a file changed after it was chosen gives one line, and chosen again it is imposed", async () => {
  const [folder] = new_folders();
  await mkdir(folder);
  const document = path.join(folder, "neu gespeichert.pdf");
  await made(6)(document);
  assert.equal((await browser.impose_in_page(session.page, document)).failure, null);
  await made(10)(document);
  // A change of the options makes the booklet again, from the file as chosen.
  const shown = await browser.shown_after(session.page, "neu gespeichert.pdf", () => session.page.click("#second_sides_turned"));
  assert.equal(shown.failure, "neu gespeichert.pdf: die Datei hat sich geändert, bitte neu wählen");
  assert.deepEqual(shown.files, []);
  await session.page.click("#second_sides_turned");
  await check_case({ document: "neu gespeichert.pdf", make: made(10), options: [] }, ...new_folders());
});

test("a reload without the network opens the page from its service worker", async () => {
  await session.page.reload();
  await browser.wait_until_ready(session.page);
  assert.equal(await status_line(), "Bereit: bitte eine PDF-Datei wählen.");
  await check_case({ document: "offline.pdf", make: made(5), options: ["-d"] }, ...new_folders());
});

test("a file dropped anywhere on the window is imposed, with an overlay while it is dragged", async () => {
  const [folder] = new_folders();
  await mkdir(folder);
  const document = path.join(folder, "gezogen.pdf");
  await made(4)(document);
  await choose_options(session.page, []);
  const tabs = (await session.page.browser().pages()).length;
  const input = await session.page.createCDPSession();
  const drag = (type) => input.send("Input.dispatchDragEvent", { type, x: 900, y: 700, data: { items: [], files: [document], dragOperationsMask: 1 } });
  await drag("dragEnter");
  await drag("dragOver");
  assert.equal(await session.page.$eval("#drop-overlay", (overlay) => overlay.hidden), false);
  const shown = await browser.shown_after(session.page, "gezogen.pdf", () => drag("drop"));
  assert.equal(shown.failure, null);
  assert.deepEqual(shown.files, ["gezogen-heft-1.pdf", "gezogen-heft-2.pdf"]);
  assert.equal(await session.page.$eval("#drop-overlay", (overlay) => overlay.hidden), true);
  assert.equal((await session.page.browser().pages()).length, tabs);
});

// A document whose run is caught while it is imposed: once it shows
// progress, its worker is paused, so that the run would never end by
// itself.
let long_document;
async function start_endless_run() {
  if (!long_document) {
    const [folder] = new_folders();
    await mkdir(folder);
    long_document = path.join(folder, "lang.pdf");
    await made(3000)(long_document);
  }
  await browser.choose_document(session.page, long_document);
  await session.page.waitForFunction(() => document.getElementById("progress").value > 0, { timeout: 60000, polling: "mutation" });
  // A worker replaced a moment ago may still be listed.
  const paused = await Promise.all(
    session.page.workers().map((worker) =>
      worker.client
        .send("Debugger.enable")
        .then(() => worker.client.send("Debugger.pause"))
        .then(
          () => true,
          () => false
        )
    )
  );
  assert.ok(paused.includes(true), "no worker to pause");
}

const axe_source = await readFile(axe_script, "utf8");

// What axe-core finds wrong with the page as it is: the rule and where.
async function violations() {
  await session.page.evaluate(axe_source);
  return session.page.evaluate(async () => {
    const found = await globalThis.axe.run(document, { resultTypes: ["violations"] });
    return found.violations.map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target.join(" ")).join(", ")}`);
  });
}

// Those of the elements that are not wholly inside the window.
function out_of_view(selectors) {
  return session.page.evaluate(
    (wanted) =>
      wanted.filter((selector) => {
        const box = document.querySelector(selector).getBoundingClientRect();
        return box.height === 0 || box.top < 0 || box.left < 0 || box.bottom > innerHeight || box.right > innerWidth;
      }),
    selectors
  );
}

// Waits until the flip-through shows its spread, rendered or given up on.
async function wait_for_flip_through() {
  await session.page.waitForFunction(
    () => {
      const folded = document.getElementById("folded");
      return !folded.hidden && folded.getAttribute("aria-busy") === "false" && document.querySelector("#spread .slot") !== null;
    },
    { timeout: 60000 }
  );
}

// What the flip-through shows: its position, and each half of the spread
// with the page its rendering names (0 for none) and the rendering as a
// grey picture of the given size; and the steps' drawing so, as the first.
function shown_spread(width, height, drawing_width, drawing_height) {
  return session.page.evaluate(
    (width, height, drawing_width, drawing_height) => {
      // Each pixel the mean of the canvas's pixels it covers, so that thin
      // lines count as poppler's smoothing counts them.
      const grey = (canvas, across, down) => {
        const colours = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
        const sums = new Float64Array(across * down);
        const counts = new Float64Array(across * down);
        for (let y = 0; y < canvas.height; ++y) {
          for (let x = 0; x < canvas.width; ++x) {
            const at = 4 * (y * canvas.width + x);
            const into = Math.floor((y * down) / canvas.height) * across + Math.floor((x * across) / canvas.width);
            sums[into] += 0.299 * colours[at] + 0.587 * colours[at + 1] + 0.114 * colours[at + 2];
            counts[into] += 1;
          }
        }
        return { width: across, height: down, pixels: Array.from(sums, (sum, at) => Math.round(sum / counts[at])) };
      };
      const halves = [...document.querySelectorAll("#spread .slot")].map((slot) => {
        const canvas = slot.querySelector("canvas");
        return canvas ? { page: Number(canvas.getAttribute("aria-label").replace("Seite ", "")), picture: grey(canvas, width, height) } : { page: 0 };
      });
      return {
        position: document.getElementById("spread-position").textContent,
        halves,
        drawing: grey(document.querySelector("#step-drawing canvas"), drawing_width, drawing_height),
        canvases: document.querySelectorAll("#folded canvas").length,
      };
    },
    width,
    height,
    drawing_width,
    drawing_height
  );
}

// The spreads as the reader of a booklet of `pages` pages sees them, left
// and right: the front cover alone, then two pages at a time, then the back
// cover alone; the other way round from right to left.
function reading_order(pages, right_to_left) {
  const spreads = [[0, 1]];
  for (let page = 2; page < pages; page += 2) {
    spreads.push([page, page + 1]);
  }
  spreads.push([pages, 0]);
  return right_to_left ? spreads.map((spread) => spread.slice().reverse()) : spreads;
}

// For a table of options with the preview: the flip-through walks through
// the preview's pages in reading order, each half showing the preview's
// page it names (compared with the page as poppler renders it from the
// downloaded preview, closer than any page that looks otherwise), moved
// by its buttons and by the arrow keys, which go forward to the left when
// the booklet reads from right to left; Home and End go to the covers,
// and neither moves past them. Only the pages in view are rendered.
const flip_through_cases = [[], ["-d"], ["-r"], ["--rechts-nach-links"], ["--falzung", "quart"]];
test("the flip-through shows the preview's spreads in order, moved by buttons and keys", async () => {
  const [folder, downloads] = new_folders();
  await mkdir(folder);
  const document = path.join(folder, "Blättern.pdf");
  await writeFile(document, pictures.blocks_document(11));
  const [width, height, drawing_width] = [60, 88, 120];
  const drawing_height = Math.round((drawing_width * 210) / 297);
  const shown_now = async () => {
    await wait_for_flip_through();
    return shown_spread(width, height, drawing_width, drawing_height);
  };
  const moved = async (move) => {
    await move();
    return shown_now();
  };
  for (const options of flip_through_cases) {
    const where = options.join(" ") || "default";
    const right_to_left = options.includes("--rechts-nach-links");
    await choose_options(session.page, ["--vorschau", ...options]);
    const shown = await browser.impose_in_page(session.page, document);
    assert.equal(shown.failure, null, where);
    await rm(downloads, { recursive: true, force: true });
    await mkdir(downloads);
    await browser.download_all(session.page, downloads);
    const preview = path.join(downloads, "Blättern-vorschau.pdf");
    const info = spawnSync("pdfinfo", [preview], { encoding: "utf8" });
    const pages = Number(info.stdout.match(/^Pages:\s+(\d+)/m)[1]) - 1;
    const renders = [];
    for (let page = 1; page <= pages + 1; ++page) {
      const [across, down] = page === 1 ? [drawing_width, drawing_height] : [width, height];
      const large = await pictures.rendered_page(preview, page, "-scale-to-x", String(8 * across), "-scale-to-y", String(8 * down));
      renders.push(pictures.shrunk(large, across, down));
    }
    const page_picture = (page) => renders[page];
    const expected = reading_order(pages, right_to_left);
    const forward = right_to_left ? "ArrowLeft" : "ArrowRight";
    const back = right_to_left ? "ArrowRight" : "ArrowLeft";

    let spread = await shown_now();
    const drawn = pictures.difference(spread.drawing, renders[0]);
    assert.ok(2 * drawn < pictures.difference(pictures.turned_by_half_a_turn(spread.drawing), renders[0]), `${where}: the steps' drawing is not the preview's first page`);
    await session.page.focus("#flip-through");
    for (const [at, halves] of expected.entries()) {
      const step = `${where}: spread ${at + 1}`;
      assert.deepEqual(spread.halves.map((half) => half.page), halves, step);
      const numbers = halves.filter((page) => page > 0).sort((one, other) => one - other);
      assert.equal(spread.position, numbers.length === 1 ? `Seite ${numbers[0]} von ${pages}` : `Seiten ${numbers[0]} und ${numbers[1]} von ${pages}`, step);
      assert.equal(spread.canvases, 1 + numbers.length, `${step}: only the pages in view are rendered`);
      for (const half of spread.halves.filter((shown_half) => shown_half.page > 0)) {
        const own = pictures.difference(half.picture, page_picture(half.page));
        for (let other = 1; other <= pages; ++other) {
          if (pictures.difference(page_picture(other), page_picture(half.page)) > 2) {
            assert.ok(own < pictures.difference(half.picture, page_picture(other)), `${step}: page ${half.page} looks more like page ${other}`);
          }
        }
      }
      if (at + 1 < expected.length) {
        // Buttons and keys in turn.
        spread = await moved(at % 2 === 0 ? () => session.page.click("#next-spread") : () => session.page.keyboard.press(forward));
      }
    }
    const pages_of = (shown_spread_now) => shown_spread_now.halves.map((half) => half.page);
    assert.deepEqual(pages_of(await moved(() => session.page.click("#next-spread"))), expected.at(-1), `${where}: past the back cover`);
    assert.deepEqual(pages_of(await moved(() => session.page.keyboard.press(back))), expected.at(-2), `${where}: back by a key`);
    assert.deepEqual(pages_of(await moved(() => session.page.keyboard.press("Home"))), expected[0], `${where}: Home`);
    assert.deepEqual(pages_of(await moved(() => session.page.click("#previous-spread"))), expected[0], `${where}: before the front cover`);
    assert.deepEqual(pages_of(await moved(() => session.page.keyboard.press("End"))), expected.at(-1), `${where}: End`);
  }
  assert.deepEqual(await violations(), [], "with the flip-through");
  await session.page.setViewport({ width: 320, height: 640 });
  await session.page.click("#previous-spread");
  await wait_for_flip_through();
  assert.ok((await session.page.evaluate(() => document.documentElement.scrollWidth)) <= 320, "the flip-through is wider than a phone");
  assert.deepEqual(await violations(), [], "with the flip-through on a phone");
  await session.page.setViewport({ width: 1280, height: 800 });
});

for (const [width, height] of [
  [1280, 800],
  [390, 844],
]) {
  test(`at ${width}×${height}: no violation, a cancelled run gives nothing, and the result is in view`, async () => {
    await session.page.setViewport({ width, height });
    await session.page.reload();
    await browser.wait_until_ready(session.page);
    assert.deepEqual(await violations(), [], "before a run");

    await start_endless_run();
    assert.deepEqual(await violations(), [], "during a run");
    await session.page.click("#cancel");
    await session.page.waitForFunction(() => document.getElementById("status").getAttribute("aria-busy") === "false");
    assert.equal(await status_line(), "Abgebrochen: kein Heft erzeugt.");
    assert.deepEqual(await session.page.$$eval("#downloads a", (links) => links.length), 0);
    assert.equal(await session.page.$eval("#booklet", (booklet) => booklet.hidden), true);

    await check_case({ document: `nach Abbruch ${width}.pdf`, make: made(6), options: [] }, ...new_folders());
    assert.deepEqual(await violations(), [], "after a run");
    await check_case(cases.find((c) => c.cover && Object.keys(c.documents).length > 1), ...new_folders());
    assert.deepEqual(await violations(), [], "after a run of several documents and a cover");
    await choose_options(session.page, []);
    await remove_cover();
    // Folded again where the page folds the groups, as they were before.
    await session.page.evaluate(() => document.querySelectorAll("details.group").forEach((group) => (group.open = matchMedia("(min-width: 60rem)").matches)));

    // Another document chosen during a run replaces it at once.
    await session.page.evaluate(() => scrollTo(0, 0));
    await start_endless_run();
    const [folder] = new_folders();
    await mkdir(folder);
    await made(10)(path.join(folder, "kurz.pdf"));
    const shown = await browser.impose_in_page(session.page, path.join(folder, "kurz.pdf"));
    assert.deepEqual(shown.files, ["kurz-heft-1.pdf", "kurz-heft-2.pdf"]);
    assert.deepEqual(await out_of_view(["#status", "#downloads a"]), []);

    await check_case(cases[0], ...new_folders());
    assert.deepEqual(await violations(), [], "after a failure");
  });
}

test("the page fits a screen 320 pixels wide, and every control has its label", async () => {
  await session.page.setViewport({ width: 320, height: 640 });
  const layout = await session.page.evaluate(() => ({
    width: document.documentElement.scrollWidth,
    unlabelled: [...document.querySelectorAll("input, select")].filter((control) => ![...control.labels].some((label) => label.textContent.trim())).map((control) => control.id),
  }));
  assert.ok(layout.width <= 320, `the page is ${layout.width} pixels wide`);
  assert.deepEqual(layout.unlabelled, []);
});

// The bytes of the page's files at these addresses, each counted once.
async function bytes_of(addresses) {
  const names = new Set(addresses.filter((address) => address.startsWith(`${session.origin}/`)).map((address) => new URL(address).pathname.replace(/^\/$/, "/index.html")));
  const sizes = await Promise.all([...names].map(async (name) => (await stat(path.join(page_folder, name))).size));
  return sizes.reduce((sum, size) => sum + size, 0);
}

test("the first load stays under 2 MB, and what choosing a document loads besides under 4 MB", async () => {
  const megabyte = 1024 * 1024;
  assert.ok(first_load.length > 0 && !first_load.some((address) => address.includes("pdfjs/")), "pdf.js came with the first load");
  assert.ok(after_choosing.some((address) => address.includes("pdfjs/")), "no pdf.js after choosing a document");
  const first = await bytes_of(first_load);
  assert.ok(first < 2 * megabyte, `the first load is ${first} bytes`);
  const later = await bytes_of(after_choosing);
  assert.ok(later < 4 * megabyte, `after choosing a document the page loaded ${later} bytes`);
});

test("no request went anywhere but to the page's own files, and the content security policy refused nothing", () => {
  const own = (address) => address.startsWith(`${session.origin}/`) || address.startsWith(`blob:${session.origin}/`);
  assert.ok(session.requests.length > 0);
  assert.deepEqual(session.requests.filter((address) => !own(address)), []);
  assert.deepEqual(refused, []);
});
