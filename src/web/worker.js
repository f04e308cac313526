// The imposer's thread: loads the WebAssembly module at once, so that the
// page needs nothing more from its server once it is loaded, and imposes one
// document per message, reporting progress on the way, or makes the test
// print when the message has no document.
//   in:  { run, name, bytes (ArrayBuffer), settings ("name=value" lines) }
//        or { run, settings }
//   out: { ready, sheet_formats } once, or { unavailable } if the module
//        cannot be loaded; per run { run, progress } and then
//        { run, description, files: [{ name, bytes }] }
import create_imposer from "./imposer.js";

// What the command line writes on any failure it has no words of its own for.
const inner_failure = "bogenlauf-pdf: nicht genug Speicher oder ein innerer Fehler";

let report_progress = () => {};

function load_imposer() {
  return create_imposer({ reportProgress: (share) => report_progress(share) });
}

let imposer = load_imposer();

imposer.then(
  (loaded) => postMessage({ ready: true, sheet_formats: loaded.UTF8ToString(loaded._bogenlauf_sheet_formats()).split(", ") }),
  (error) => postMessage({ unavailable: String(error) })
);

// A copy of the bytes in the module's memory, which the caller frees.
function copy_in(module, bytes) {
  const pointer = module._malloc(Math.max(bytes.length, 1));
  if (pointer === 0) {
    throw new RangeError("out of memory");
  }
  module.HEAPU8.set(bytes, pointer);
  return pointer;
}

function text_in(module, text) {
  const bytes = new TextEncoder().encode(text);
  const terminated = new Uint8Array(bytes.length + 1);
  terminated.set(bytes);
  return copy_in(module, terminated);
}

// Copies the message's inputs into the module's memory, where the caller
// frees them, and calls the binding: for the test print when there is no
// document. Returns the description's address.
function call_binding(module, { name, bytes, settings }, pointers) {
  const copied = (pointer) => {
    pointers.push(pointer);
    return pointer;
  };
  if (bytes === undefined) {
    return module._bogenlauf_test_print(copied(text_in(module, settings)));
  }
  const document = new Uint8Array(bytes);
  return module._bogenlauf_impose(copied(text_in(module, name)), copied(copy_in(module, document)), document.length, copied(text_in(module, settings)));
}

function run_in(module, message) {
  const { run } = message;
  const pointers = [];
  try {
    // The bar moves in whole percents: a message for each of the imposer's
    // hundreds of steps would keep the page busy drawing.
    let shown = -1;
    report_progress = (share) => {
      const percent = Math.floor(share * 100);
      if (percent !== shown) {
        shown = percent;
        postMessage({ run, progress: percent / 100 });
      }
    };
    const description = JSON.parse(module.UTF8ToString(call_binding(module, message, pointers)));
    const files = (description.files ?? []).map((file_name, index) => {
      const start = module._bogenlauf_file_bytes(index);
      return { name: file_name, bytes: module.HEAPU8.slice(start, start + module._bogenlauf_file_size(index)).buffer };
    });
    module._bogenlauf_forget();
    postMessage({ run, description, files }, files.map((file) => file.bytes));
  } finally {
    report_progress = () => {};
    pointers.forEach((pointer) => module._free(pointer));
  }
}

onmessage = async (message) => {
  const module = await imposer;
  try {
    run_in(module, message.data);
  } catch {
    // The module may be left in any state (an abort on exhausted memory
    // ends it for good): the next run gets a fresh one.
    imposer = load_imposer();
    postMessage({ run: message.data.run, description: { failure: inner_failure } });
  }
};
