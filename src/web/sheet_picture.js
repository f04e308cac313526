// A schematic picture of the first sheets, as SVG: for each sheet in the
// order the printer takes them, its outside and its inside side, each with
// the page on its left and on its right half; a side turned by 180 degrees
// shows its numbers upside down, a half without a page is blank. The sheets
// come from the imposer itself, in the order the first file prints them,
// drawn in the proportions of the sheet.

const svg_namespace = "http://www.w3.org/2000/svg";
const side_width = 200;
const gap = 20;
const caption_height = 24;
const row_gap = 16;

function svg(name, attributes = {}, text = "") {
  const made = document.createElementNS(svg_namespace, name);
  for (const [key, value] of Object.entries(attributes)) {
    made.setAttribute(key, String(value));
  }
  made.textContent = text;
  return made;
}

// Page 0 stands for a blank half.
function page_label(page) {
  return page === 0 ? "leer" : String(page);
}

function half(x, y, side_height, page, turned) {
  const centre_x = x + side_width / 4;
  const centre_y = y + side_height / 2;
  const group = svg("g", turned ? { transform: `rotate(180 ${centre_x} ${centre_y})` } : {});
  const number_class = page === 0 ? "page-number blank" : "page-number";
  group.append(svg("text", { x: centre_x, y: centre_y, class: number_class }, page_label(page)));
  return group;
}

function side_drawing(x, y, side_height, side, caption) {
  const group = svg("g");
  group.append(svg("text", { x, y: y - 8, class: "caption" }, caption + (side.turned ? ", um 180 Grad gedreht" : "")));
  group.append(svg("rect", { x, y, width: side_width, height: side_height, class: "sheet" }));
  group.append(svg("line", { x1: x + side_width / 2, y1: y, x2: x + side_width / 2, y2: y + side_height, class: "fold" }));
  group.append(half(x, y, side_height, side.left, side.turned));
  group.append(half(x + side_width / 2, y, side_height, side.right, side.turned));
  return group;
}

function describe_side(side) {
  return `links ${page_label(side.left)}, rechts ${page_label(side.right)}` + (side.turned ? ", um 180 Grad gedreht" : "");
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
