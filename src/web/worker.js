// The imposer's thread: loads the WebAssembly module, then imposes the
// documents of each message into one booklet, with its cover if it has one,
// reading them from the files the page chose where the imposer asks,
// reporting progress on the way, or makes the test print when the message
// has no documents. Once a run has made the module's memory grow, the page
// replaces the worker by a fresh one, which gives the memory back. The
// module is compiled by the first worker only: each later one gets it from
// the page, and with it the code the browser has optimized meanwhile.
//   in:  { compiled (WebAssembly.Module or null) } first, then for each run
//        { run, documents ([File]), cover (File or undefined), settings
//        ("name=value" lines) } or { run, settings }
//   out: { ready, compiled, sheet_formats, foldings, memory (bytes) } once, or
//        { unavailable } if the module cannot be loaded; for each run
//        { run, progress } and then
//        { run, description, files: [{ name, blob }], memory }, memory
//        left out when the module is unusable after the run
import create_imposer from "./imposer.js";

// What the command line writes on any failure it has no words of its own for.
const inner_failure = "nicht genug Speicher oder ein innerer Fehler";

// The files as Blobs of parts of this size: the browser keeps a Blob's bytes
// outside this thread's memory, so that a file is never held here whole.
const blob_part_size = 16 * 1024 * 1024;

// What the imposer calls back with, for the run at hand.
const run_hooks = {
  report_progress: () => {},
  read_document: () => -1,
  begin_output: () => {},
  write_output: () => {},
};

// The module compiled from the page's file; where the server does not
// give it as WebAssembly, from its bytes.
async function compile_imposer() {
  const address = new URL("imposer.wasm", import.meta.url);
  try {
    return await WebAssembly.compileStreaming(fetch(address));
  } catch {
    return WebAssembly.compile(await (await fetch(address)).arrayBuffer());
  }
}

async function load_imposer(compiled) {
  const wasm = compiled ?? (await compile_imposer());
  return create_imposer({
    instantiateWasm: (imports, receive) => {
      WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm));
      return {};
    },
    reportProgress: (share) => run_hooks.report_progress(share),
    readDocument: (document, offset, into, length) => run_hooks.read_document(document, offset, into, length),
    beginOutput: (name) => run_hooks.begin_output(name),
    writeOutput: (from, length) => run_hooks.write_output(from, length),
    fillWithRandomBytes: (into, length) => fill_with_random_bytes(into, length),
  }).then((loaded) => ({ loaded, wasm }));
}

let module = null;

function fill_with_random_bytes(into, length) {
  // The browser gives at most 64 KiB at a time.
  for (let done = 0; done < length; done += 65536) {
    crypto.getRandomValues(module.HEAPU8.subarray(into + done, into + Math.min(length, done + 65536)));
  }
}

// The files are read in chunks, of which the last few used, of any of the
// files, stay at hand: the imposer's readings of 16 KiB jump about a
// document while it is parsed, and each reading of a file costs the browser
// far more than a system call costs the command line. A longer reading, of
// a stream's data, goes to the file.
const chunk_size = 4 * 1024 * 1024;
const chunks_kept = 8;

// Copies the part of the file, by its number among them, that the imposer
// asks for into its memory; a file changed since it was chosen, or gone,
// cannot be read.
function reader_of(files) {
  const reader = new FileReaderSync();
  const read = (file, from, to) => new Uint8Array(reader.readAsArrayBuffer(file.slice(from, to)));
  const kept = new Map(); // by file and number, the one used last at the end
  const chunk = (which, number) => {
    const key = `${which} ${number}`;
    const bytes = kept.get(key) ?? read(files[which], number * chunk_size, (number + 1) * chunk_size);
    kept.delete(key);
    if (kept.size === chunks_kept) {
      kept.delete(kept.keys().next().value);
    }
    kept.set(key, bytes);
    return bytes;
  };
  return (which, offset, into, length) => {
    try {
      if (length >= chunk_size) {
        const bytes = read(files[which], offset, offset + length);
        module.HEAPU8.set(bytes, into);
        return bytes.length;
      }
      let done = 0;
      while (done < length) {
        const bytes = chunk(which, Math.floor((offset + done) / chunk_size));
        const from = (offset + done) % chunk_size;
        const taken = Math.min(length - done, bytes.length - from);
        if (taken <= 0) {
          break;
        }
        module.HEAPU8.set(bytes.subarray(from, from + taken), into + done);
        done += taken;
      }
      return done;
    } catch {
      return -1;
    }
  };
}

// The files as the imposer writes them, each a Blob in the end.
function file_collector() {
  const files = [];
  let parts = [];
  let blocks = [];
  let in_blocks = 0;
  const gather_blocks = () => {
    parts.push(new Blob(blocks));
    blocks = [];
    in_blocks = 0;
  };
  const finish_file = () => {
    if (files.length > 0 && files.at(-1).blob === undefined) {
      gather_blocks();
      files.at(-1).blob = new Blob(parts, { type: "application/pdf" });
      parts = [];
    }
  };
  return {
    begin_output: (name) => {
      finish_file();
      files.push({ name });
    },
    write_output: (from, length) => {
      blocks.push(module.HEAPU8.slice(from, from + length));
      in_blocks += length;
      if (in_blocks >= blob_part_size) {
        gather_blocks();
      }
    },
    files: () => {
      finish_file();
      return files;
    },
  };
}

// The bar moves in whole percents: a message for each of the imposer's
// hundreds of steps would keep the page busy drawing.
function progress_reporter(run) {
  let shown = -1;
  return (share) => {
    const percent = Math.floor(share * 100);
    if (percent !== shown) {
      shown = percent;
      postMessage({ run, progress: percent / 100 });
    }
  };
}

function memory_for(bytes) {
  const pointer = module._malloc(bytes);
  if (pointer === 0) {
    throw new RangeError("out of memory");
  }
  return pointer;
}

function text_in(text) {
  const bytes = new TextEncoder().encode(text);
  const pointer = memory_for(bytes.length + 1);
  module.HEAPU8.set(bytes, pointer);
  module.HEAPU8[pointer + bytes.length] = 0;
  return pointer;
}

// Calls the binding: for the test print when there are no documents. The
// documents' names and sizes go to it as arrays of addresses and of
// numbers, each document known by its place there, the cover by the next.
// Returns the description.
function call_binding({ documents, cover, settings }) {
  const taken = [];
  const taken_in = (pointer) => (taken.push(pointer), pointer);
  try {
    const setting_lines = taken_in(text_in(settings));
    if (documents === undefined) {
      return module.UTF8ToString(module._bogenlauf_test_print(setting_lines));
    }
    run_hooks.read_document = reader_of(cover === undefined ? documents : [...documents, cover]);
    const name_texts = documents.map((file) => taken_in(text_in(file.name)));
    const cover_name = cover === undefined ? 0 : taken_in(text_in(cover.name));
    const names = taken_in(memory_for(4 * documents.length));
    const sizes = taken_in(memory_for(8 * documents.length));
    // Taken after the last allocation, which may have grown the memory.
    const memory = new DataView(module.HEAPU8.buffer);
    documents.forEach((file, at) => {
      memory.setUint32(names + 4 * at, name_texts[at], true);
      memory.setFloat64(sizes + 8 * at, file.size, true);
    });
    const description = module._bogenlauf_impose(names, sizes, documents.length, cover_name, cover?.size ?? 0, setting_lines);
    return module.UTF8ToString(description);
  } finally {
    taken.forEach((pointer) => module._free(pointer));
  }
}

function run_in(message) {
  const { run } = message;
  const collector = file_collector();
  Object.assign(run_hooks, { begin_output: collector.begin_output, write_output: collector.write_output, report_progress: progress_reporter(run) });
  const description = JSON.parse(call_binding(message));
  const files = description.failure === undefined ? collector.files() : [];
  postMessage({ run, description, files, memory: module.HEAPU8.length });
}

function load(compiled) {
  load_imposer(compiled).then(
    ({ loaded, wasm }) => {
      module = loaded;
      const sheet_formats = module.UTF8ToString(module._bogenlauf_sheet_formats()).split(", ");
      const foldings = module.UTF8ToString(module._bogenlauf_foldings()).split(", ");
      postMessage({ ready: true, compiled: wasm, sheet_formats, foldings, memory: module.HEAPU8.length });
    },
    (error) => postMessage({ unavailable: String(error) })
  );
}

onmessage = ({ data }) => {
  if (data.compiled !== undefined) {
    load(data.compiled);
    return;
  }
  try {
    run_in(data);
  } catch {
    // An abort, on exhausted memory above all, ends the module for good.
    postMessage({ run: data.run, description: { failure: inner_failure }, files: [] });
  }
};
