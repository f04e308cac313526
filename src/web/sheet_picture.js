// A picture of the first sheets, as SVG: for each sheet in the order the
// printer takes them, its outside and its inside side as the files print
// them, drawn in the proportions of the sheet. A side turned by 180 degrees
// as a whole has its pages in each other's places and upside down; a page
// turned in its cell lies turned there. Each page's number stands at its
// foot, turned with it and underlined, so that an upside-down 6 is no 9; a
// cell without a page says "leer", and so does a side printed with nothing
// (a zine's inside). The sides come from the imposer's plan, each naming
// the file and the page it is written to, so that the written page, once
// rendered, can lie under the numbers (show_rendered_side).

const svg_namespace = "http://www.w3.org/2000/svg";
const side_width = 200;
const gap = 20;
const caption_height = 24;
const row_gap = 16;
const label_height = 22;

function svg(name, attributes = {}, text = "") {
  const made = document.createElementNS(svg_namespace, name);
  for (const [key, value] of Object.entries(attributes)) {
    made.setAttribute(key, String(value));
  }
  made.textContent = text;
  return made;
}

// Page 0 stands for a blank cell.
function page_label(page) {
  return page === 0 ? "leer" : String(page);
}

const grid_of = (cells) => ({
  columns: Math.max(...cells.map((cell) => cell.column)) + 1,
  rows: Math.max(...cells.map((cell) => cell.row)) + 1,
});

// The side's cells as its page in the file shows them: the turn of the
// whole side moves each cell to the opposite one and turns its page on by
// half a turn. Clockwise quarter turns. A side with no cells is one blank
// cell.
export function shown_cells(side) {
  if (side.cells.length === 0) {
    return [{ page: 0, column: 0, row: 0, quarter_turns: 0 }];
  }
  const { columns, rows } = grid_of(side.cells);
  return side.cells.map(({ page, column, row, quarter_turns }) =>
    side.turned
      ? { page, column: columns - 1 - column, row: rows - 1 - row, quarter_turns: (quarter_turns + 2) % 4 }
      : { page, column, row, quarter_turns }
  );
}

const turn_words = ["", " nach rechts gedreht", " auf dem Kopf", " nach links gedreht"];

function place_words(cell, { columns, rows }) {
  const across = columns === 2 ? ["links", "rechts"][cell.column] : `Spalte ${cell.column + 1}`;
  const down = rows === 1 ? "" : rows === 2 ? ["oben ", "unten "][cell.row] : `Reihe ${cell.row + 1}, `;
  return down + across;
}

function describe_side(side) {
  if (side.cells.length === 0) {
    return "leer";
  }
  const cells = shown_cells(side);
  const grid = grid_of(cells);
  return cells
    .slice()
    .sort((one, other) => one.row - other.row || one.column - other.column)
    .map((cell) => `${place_words(cell, grid)} ${page_label(cell.page)}${cell.page === 0 ? "" : turn_words[cell.quarter_turns]}`)
    .join(", ");
}

// The page's number at its foot, in a box that keeps it readable over the
// rendered page, turned with the page.
function page_number(x, y, width, height, cell) {
  const turned = cell.quarter_turns % 2 === 1;
  const [page_width, page_height] = turned ? [height, width] : [width, height];
  const centre_x = x + width / 2;
  const centre_y = y + height / 2;
  const group = svg("g", { transform: `translate(${centre_x} ${centre_y}) rotate(${90 * cell.quarter_turns})`, class: "page-label" });
  const text = page_label(cell.page);
  const box_width = Math.min(page_width - 4, 12 + 11 * text.length);
  const foot = page_height / 2 - 4;
  group.append(svg("rect", { x: -box_width / 2, y: foot - label_height, width: box_width, height: label_height, rx: 4, class: "label-box" }));
  group.append(svg("text", { x: 0, y: foot - label_height / 2 - 1, class: cell.page === 0 ? "page-number blank" : "page-number" }, text));
  if (cell.page !== 0) {
    const underline = 5 * text.length;
    group.append(svg("line", { x1: -underline, y1: foot - 4, x2: underline, y2: foot - 4, class: "underline" }));
  }
  return group;
}

function side_drawing(x, y, side_height, side, caption) {
  const cells = shown_cells(side);
  const { columns, rows } = grid_of(cells);
  const cell_width = side_width / columns;
  const cell_height = side_height / rows;
  const group = svg("g", { class: "side", "data-file": side.file, "data-page": side.page });
  group.append(svg("text", { x, y: y - 8, class: "caption" }, caption + (side.turned ? ", um 180 Grad gedreht" : "")));
  group.append(svg("rect", { x, y, width: side_width, height: side_height, class: "sheet" }));
  for (let column = 1; column < columns; ++column) {
    const at = x + column * cell_width;
    group.append(svg("line", { x1: at, y1: y, x2: at, y2: y + side_height, class: "fold" }));
  }
  for (let row = 1; row < rows; ++row) {
    const at = y + row * cell_height;
    group.append(svg("line", { x1: x, y1: at, x2: x + side_width, y2: at, class: "fold" }));
  }
  for (const cell of cells) {
    group.append(page_number(x + cell.column * cell_width, y + cell.row * cell_height, cell_width, cell_height, cell));
  }
  return group;
}

// The SVG element for the description's sheets.
export function sheet_picture({ sheets, sheet: format }) {
  const side_height = Math.round((side_width * format.height) / format.width);
  const row_height = caption_height + side_height + row_gap;
  const width = 2 * side_width + gap + 2;
  const picture = svg("svg", { viewBox: `-1 0 ${width} ${sheets.length * row_height}`, role: "img", "aria-labelledby": "picture-title" });
  const title = sheets
    .map((sheet, index) => `${index + 1}. Bogen: außen ${describe_side(sheet.outside)}; innen ${describe_side(sheet.inside)}.`)
    .join(" ");
  picture.append(svg("title", { id: "picture-title" }, title));
  sheets.forEach((sheet, index) => {
    const y = index * row_height + caption_height;
    picture.append(side_drawing(0, y, side_height, sheet.outside, `${index + 1}. Bogen, außen`));
    picture.append(side_drawing(side_width + gap, y, side_height, sheet.inside, "innen"));
  });
  return picture;
}

// Lays the side's page as the file has it, rendered (an image's address),
// on the sheet, under the folds and the numbers.
export function show_rendered_side(side, address) {
  const sheet = side.querySelector(".sheet");
  const at = (name) => sheet.getAttribute(name);
  const image = svg("image", { href: address, x: at("x"), y: at("y"), width: at("width"), height: at("height"), preserveAspectRatio: "none" });
  sheet.after(image);
}
