// The browser page in headless Chromium against bogenlauf-pdf, on one table
// of cases: each document is imposed by the command line (in a UTF-8
// locale) and by the page with the same options. The page's downloads must
// be the command line's files byte for byte and under the same names, its
// texts the command line's output, its failure line the command line's
// message. The server stops once the page is loaded, so that every case
// also shows that the page needs nothing more from it; no request may go
// anywhere but to the page's own files. Ends with status 77 (skipped) when
// Chromium, the driver or the built page is missing.
//   node page_test.mjs PAGE_FOLDER BOGENLAUF_PDF MAKE_TEST_DOCUMENT
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync } from "node:fs";
import { mkdir, mkdtemp, readdir, readFile, rm, writeFile } from "node:fs/promises";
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
if (!existsSync(fileURLToPath(new URL("node_modules/puppeteer-core", import.meta.url)))) {
  skip("puppeteer-core is missing (npm ci --prefix tests/web)");
}
const browser = await import("./browser.mjs");

// The documents: made by the test document maker, or bytes of their own.
const made = (pages, ...extra) => async (file) => {
  const run = spawnSync(document_maker, [file, String(pages), ...extra], { encoding: "utf8" });
  assert.equal(run.status, 0, run.stderr);
};
const bytes = (content) => async (file) => writeFile(file, content);
// A readable document whose cross-reference table is not where it says:
// read all the same, with a warning.
const repaired = (pages) => async (file) => {
  await made(pages)(file);
  const content = await readFile(file, "latin1");
  await writeFile(file, content.replace(/startxref\n\d+/, "startxref\n9"), "latin1");
};

// Failures come first and between the others, so that each shows the page
// usable again right after it; values the command line refuses are among
// them. Where `first_sheet` is given, the picture must describe the first
// sheet so (the sides of bogenlauf's tables). The test print has no
// document: the page makes it with its button.
const cases = [
  { document: "kaputt.pdf", make: bytes("%PDF-1.4\n1 0 obj\n<< /Type /Catalog\n"), options: [] },
  { document: "bericht.pdf", make: made(10), options: [], first_sheet: "außen links 8, rechts 5; innen links 6, rechts 7" },
  { document: "geheim.pdf", make: made(5, "--password", "geheim"), options: [] },
  { document: "oben.pdf", make: made(12), options: ["-w"], first_sheet: "außen links 12, rechts 1; innen links 2, rechts 11" },
  { document: "keine Lage.pdf", make: made(4), options: ["-l", "0"] },
  { options: ["--testdruck"] },
  { document: "notiz.txt", make: bytes("Das ist keine PDF-Datei.\n"), options: ["-d"] },
  { document: "duplex.pdf", make: made(12), options: ["-d"] },
  { document: "zu weit.pdf", make: made(4), options: ["--versatz", "99"] },
  { document: "hinten.pdf", make: made(10), options: ["--bedruckt-oben", "-d"] },
  { document: "lange Kante.pdf", make: made(9), options: ["-r"] },
  { document: "rückwärts.pdf", make: made(6), options: ["--seiten", "5-2"] },
  { options: ["--testdruck", "-d"] },
  { document: "Lagen.pdf", make: made(20), options: ["-l", "2"] },
  { document: "kurz.pdf", make: made(3), options: ["--seiten", "2-7"] },
  { document: "von rechts.pdf", make: made(9), options: ["--rueckseite", "--rechts-nach-links"] },
  { document: "dick.pdf", make: made(16), options: ["--versatz", "1,5"] },
  { document: "Auszug.pdf", make: made(10), options: ["--seiten", "2-5,z"] },
  { document: "gross.PDF", make: made(8), options: ["-b", "A3"] },
  {
    document: "Übersicht.pdf",
    make: made(7),
    options: ["-d", "-r", "-b", "Letter"],
    first_sheet: "außen links leer, rechts 1; innen links 2, rechts 7, um 180 Grad gedreht",
  },
  {
    document: "eine Seite.pdf",
    make: made(1),
    options: ["-w", "-r"],
    first_sheet: "außen links leer, rechts 1; innen links leer, rechts leer, um 180 Grad gedreht",
  },
  { document: "repariert.pdf", make: repaired(6), options: [] },
];

const work = await mkdtemp(path.join(tmpdir(), "bogenlauf-page-test-"));
let session;

before(async () => {
  session = await browser.open_page(page_folder);
  await session.page.goto(`${session.origin}/`);
  await browser.wait_until_ready(session.page);
  await session.stop_serving();
});

after(async () => {
  await session?.close();
  await rm(work, { recursive: true, force: true });
});

function run_command_line(folder, options, document) {
  const run = spawnSync(program, document ? [...options, document] : options, { cwd: folder, encoding: "utf8", env: { ...process.env, LC_ALL: "C.UTF-8" } });
  return { status: run.status, out: run.stdout, err: run.stderr };
}

async function files_in(folder, leaving_out = null) {
  const names = (await readdir(folder)).filter((name) => name !== leaving_out).sort();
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
    for (const control of document.querySelectorAll("#options input[data-option], #options select[data-option]")) {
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

for (const [index, c] of cases.entries()) {
  test(`${c.document ?? ""} ${c.options.join(" ")}`.trim(), async () => {
    const folder = path.join(work, `case-${index}`);
    const downloads = path.join(work, `downloads-${index}`);
    await mkdir(folder);
    await mkdir(downloads);
    await c.make?.(path.join(folder, c.document));
    const expected = run_command_line(folder, c.options, c.document);

    const test_print = c.options.includes("--testdruck");
    await choose_options(session.page, c.options.filter((option) => option !== "--testdruck"));
    const shown = test_print ? await browser.test_print_in_page(session.page) : await browser.impose_in_page(session.page, path.join(folder, c.document));
    if (expected.status !== 0) {
      // After a wrong command line, the usage follows the line.
      assert.equal(shown.failure, expected.err.split("\n")[0]);
      assert.deepEqual(shown.files, []);
      return;
    }
    assert.equal(shown.failure, null);
    assert.equal(shown.steps, expected.out);
    assert.equal(shown.warnings, expected.err.replace(/\n$/, ""));
    if (c.first_sheet) {
      assert.ok(shown.picture.startsWith(`1. Bogen: ${c.first_sheet}.`), shown.picture);
    }
    const written = await files_in(folder, c.document);
    assert.deepEqual([...shown.files].sort(), written.map((file) => file.name));
    await browser.download_all(session.page, downloads);
    const downloaded = await files_in(downloads);
    assert.deepEqual(downloaded.map((file) => file.name), shown.files.slice().sort());
    for (const file of downloaded) {
      assert.ok(file.bytes.equals(await readFile(path.join(folder, file.name))), `${file.name} differs from the command line's`);
    }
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

test("no request went anywhere but to the page's own files", () => {
  const own = (address) => address.startsWith(`${session.origin}/`) || address.startsWith(`blob:${session.origin}/`);
  assert.ok(session.requests.length > 0);
  assert.deepEqual(session.requests.filter((address) => !own(address)), []);
});
