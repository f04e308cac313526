// Coarse grey pictures for comparing what the page's sheet picture says of
// a side with the side as poppler renders it from a downloaded file: pages
// rendered small by pdftoppm, a side put together from the document's pages
// as the picture describes it (each page fitted and centred in its cell,
// turned by quarter turns), the mean difference of two pictures, and a
// document whose pages show their way up and their number even so small.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { readFile, rm } from "node:fs/promises";

// A grey picture: width, height and one byte a pixel, 0 black, 255 white.
const white = (width, height) => ({ width, height, pixels: new Uint8Array(width * height).fill(255) });

function read_pgm(bytes) {
  const header = bytes.subarray(0, 64).toString("latin1").match(/^P5\s+(\d+)\s+(\d+)\s+255\s/);
  assert.ok(header, "pdftoppm wrote no grey picture");
  const [whole, width, height] = header;
  return { width: Number(width), height: Number(height), pixels: new Uint8Array(bytes.subarray(whole.length)) };
}

// Page `page` (from 1) of the file as pdftoppm renders it in grey, with the
// arguments given for its size.
export async function rendered_page(file, page, ...size) {
  const prefix = `${file}-${page}`;
  const run = spawnSync("pdftoppm", ["-gray", "-singlefile", "-f", String(page), "-l", String(page), ...size, file, prefix], { encoding: "utf8" });
  assert.equal(run.status, 0, run.stderr);
  const picture = read_pgm(await readFile(`${prefix}.pgm`));
  await rm(`${prefix}.pgm`);
  return picture;
}

// The pixel of `picture` that lands at (u, v) of it turned clockwise by
// quarter turns, whose size is `turned_width` × `turned_height`.
function unturned_pixel(picture, quarter_turns, u, v, turned_width, turned_height) {
  const [x, y] = [
    [u, v],
    [v, turned_width - 1 - u],
    [turned_width - 1 - u, turned_height - 1 - v],
    [turned_height - 1 - v, u],
  ][quarter_turns];
  return picture.pixels[Math.floor(y) * picture.width + Math.floor(x)];
}

// A side `width` × `height` of `columns` × `rows` cells, each cell
// ({ column, row, quarter_turns, picture }) with its page's picture, or
// none for a blank page, fitted, centred and turned.
export function put_together(width, height, columns, rows, cells) {
  const side = white(width, height);
  const cell_width = width / columns;
  const cell_height = height / rows;
  for (const { column, row, quarter_turns, picture } of cells) {
    if (!picture) {
      continue;
    }
    const across = quarter_turns % 2 === 0;
    const [turned_width, turned_height] = across ? [picture.width, picture.height] : [picture.height, picture.width];
    const scale = Math.min(cell_width / turned_width, cell_height / turned_height);
    const left = column * cell_width + (cell_width - turned_width * scale) / 2;
    const top = row * cell_height + (cell_height - turned_height * scale) / 2;
    for (let y = Math.ceil(top); y < top + turned_height * scale && y < height; ++y) {
      for (let x = Math.ceil(left); x < left + turned_width * scale && x < width; ++x) {
        const u = Math.min(turned_width - 1, (x - left) / scale);
        const v = Math.min(turned_height - 1, (y - top) / scale);
        side.pixels[y * width + x] = unturned_pixel(picture, quarter_turns, u, v, turned_width, turned_height);
      }
    }
  }
  return side;
}

// The picture made `width` × `height`, each pixel the mean of those it
// covers: for a picture rendered larger, whose thin lines then weigh as
// little as the browser's rendering of them does.
export function shrunk(picture, width, height) {
  const sums = new Float64Array(width * height);
  const counts = new Float64Array(width * height);
  for (let y = 0; y < picture.height; ++y) {
    for (let x = 0; x < picture.width; ++x) {
      const into = Math.floor((y * height) / picture.height) * width + Math.floor((x * width) / picture.width);
      sums[into] += picture.pixels[y * picture.width + x];
      counts[into] += 1;
    }
  }
  return { width, height, pixels: Uint8Array.from(sums, (sum, at) => Math.round(sum / counts[at])) };
}

// The mean difference of two pictures of one size, from 0 to 255.
export function difference(one, other) {
  assert.deepEqual([one.width, one.height], [other.width, other.height]);
  let sum = 0;
  one.pixels.forEach((pixel, at) => (sum += Math.abs(pixel - other.pixels[at])));
  return sum / one.pixels.length;
}

export function turned_by_half_a_turn(picture) {
  return { ...picture, pixels: picture.pixels.slice().reverse() };
}

// A document of up to 12 A4 pages that tell their way up and their number
// at a glance, even rendered small: a black block at the top left, and a bar
// across the page the higher, the higher its number.
export function blocks_document(pages) {
  const objects = ["<< /Type /Catalog /Pages 2 0 R >>", ""];
  const kids = [];
  for (let number = 1; number <= pages; ++number) {
    const content = `0 g 40 640 240 160 re f 40 ${40 + 45 * number} 515 30 re f\n`;
    objects.push(`<< /Length ${content.length} >>\nstream\n${content}endstream`);
    objects.push(`<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents ${objects.length} 0 R >>`);
    kids.push(`${objects.length} 0 R`);
  }
  objects[1] = `<< /Type /Pages /Kids [${kids.join(" ")}] /Count ${pages} >>`;
  let text = "%PDF-1.4\n";
  const offsets = objects.map((object, at) => {
    const offset = text.length;
    text += `${at + 1} 0 obj\n${object}\nendobj\n`;
    return offset;
  });
  const table = offsets.map((offset) => `${String(offset).padStart(10, "0")} 00000 n \n`).join("");
  text += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n${table}trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${text.length}\n%%EOF\n`;
  return Buffer.from(text, "latin1");
}
