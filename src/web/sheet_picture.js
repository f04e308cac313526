// A schematic picture of the first sheets, as SVG: for each sheet in the
// order the printer takes them, its outside and its inside side, each with
// the page on its left and on its right half; a side turned by 180 degrees
// shows its numbers upside down, a page past the document's end is blank.
// The sheets come from the imposer itself (sides_of_each_output).

const svg_namespace = "http://www.w3.org/2000/svg";
const side_width = 200;
const side_height = 141; // a sheet of the A series, landscape
const gap = 20;
const caption_height = 24;
const row_height = caption_height + side_height + 16;

function svg(name, attributes = {}, text = "") {
  const made = document.createElementNS(svg_namespace, name);
  for (const [key, value] of Object.entries(attributes)) {
    made.setAttribute(key, String(value));
  }
  made.textContent = text;
  return made;
}

function page_label(page, page_count) {
  return page > page_count ? `${page} (leer)` : String(page);
}

function half(x, y, page, page_count, turned) {
  const centre_x = x + side_width / 4;
  const centre_y = y + side_height / 2;
  const group = svg("g", turned ? { transform: `rotate(180 ${centre_x} ${centre_y})` } : {});
  const number_class = page > page_count ? "page-number blank" : "page-number";
  group.append(svg("text", { x: centre_x, y: centre_y, class: number_class }, page_label(page, page_count)));
  return group;
}

function side_drawing(x, y, side, caption, page_count) {
  const group = svg("g");
  group.append(svg("text", { x, y: y - 8, class: "caption" }, caption + (side.turned ? ", um 180 Grad gedreht" : "")));
  group.append(svg("rect", { x, y, width: side_width, height: side_height, class: "sheet" }));
  group.append(svg("line", { x1: x + side_width / 2, y1: y, x2: x + side_width / 2, y2: y + side_height, class: "fold" }));
  group.append(half(x, y, side.left, page_count, side.turned));
  group.append(half(x + side_width / 2, y, side.right, page_count, side.turned));
  return group;
}

function describe_side(side, page_count) {
  return `links ${page_label(side.left, page_count)}, rechts ${page_label(side.right, page_count)}` + (side.turned ? ", um 180 Grad gedreht" : "");
}

// The SVG element for the description's sheets and page count.
export function sheet_picture({ sheets, page_count }) {
  const width = 2 * side_width + gap + 2;
  const picture = svg("svg", { viewBox: `-1 0 ${width} ${sheets.length * row_height}`, role: "img", "aria-labelledby": "picture-title" });
  const title = sheets
    .map((sheet, index) => `${index + 1}. Bogen: außen ${describe_side(sheet.outside, page_count)}; innen ${describe_side(sheet.inside, page_count)}.`)
    .join(" ");
  picture.append(svg("title", { id: "picture-title" }, title));
  sheets.forEach((sheet, index) => {
    const y = index * row_height + caption_height;
    picture.append(side_drawing(0, y, sheet.outside, `${index + 1}. Bogen, außen`, page_count));
    picture.append(side_drawing(side_width + gap, y, sheet.inside, "innen", page_count));
  });
  return picture;
}
