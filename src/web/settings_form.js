// The options of bogenlauf-pdf as a form. Each row of the table is one
// control; its `settings` are the names the WebAssembly binding's table of
// setting rows knows (booklet_binding.cpp), and `option` is the command-line
// option it stands for, so that an option of the command line is a new row
// here and there. The label is a short phrase, the option its secondary
// text, and a hint says more where the phrase needs it. Rows of one `group`
// share a fieldset, in the order of the table. An option that asks for
// something else than the booklet is a button whose `action` the page gives;
// one whose value is a file is a chooser, which the page reads by its `file`.

const option_rows = [
  {
    kind: "choice",
    group: "Drucker",
    name: "printer",
    legend: "Druckweise",
    choices: [
      { option: "", label: "einseitig, zu bedruckende Seite im Magazin unten", settings: {} },
      { option: "-w", label: "einseitig, zu bedruckende Seite im Magazin oben", settings: { paper_turned: "1" } },
      { option: "-d", label: "beidseitig (Duplex), an der kurzen Kante gewendet", settings: { duplex: "1" } },
    ],
  },
  {
    kind: "switch",
    group: "Drucker",
    option: "-r",
    setting: "second_sides_turned",
    label: "jede zweite Seite um 180 Grad gedreht",
    hint: "für einen Stapel, der um die lange Kante gewendet wird, und Duplexdrucker, die nur an der langen Kante wenden",
  },
  {
    kind: "switch",
    group: "Drucker",
    option: "--bedruckt-oben",
    setting: "printed_side_up",
    label: "legt bedruckt nach oben ab",
    hint: "hintere Ablage, viele Tintenstrahldrucker; sonst bedruckt nach unten, wie bei den meisten Laserdruckern",
  },
  {
    kind: "switch",
    group: "Drucker",
    option: "--unten-zuerst",
    setting: "bottom_sheet_first",
    label: "zieht den untersten Bogen zuerst ein",
    hint: "manche hintere und manuelle Zufuhren; nur einseitig",
  },
  {
    kind: "list",
    group: "Heft",
    option: "--falzung",
    setting: "folding",
    label: "Falzung",
    hint: "folio: jeder Bogen einmal gefaltet, 2 Seiten auf jeder Bogenseite; quart zweimal, 4; oktav dreimal, 8; sedez viermal, 16",
    // Filled from the imposer's own list once it is loaded.
    values: "foldings",
  },
  {
    kind: "switch",
    group: "Heft",
    option: "--schneiden",
    setting: "cut_and_stack",
    label: "schneiden statt falten",
    hint: "der Stapel in der Mitte durchgeschnitten, die Hälften aufeinander: für Klebe- und Ringbindung oder Heftung am Rand; mit Bogen je Lage in Stapeln",
  },
  {
    kind: "switch",
    group: "Heft",
    option: "--zine",
    setting: "zine",
    label: "Zine aus jedem Bogen",
    hint: "acht Seiten auf einer Seite, gefaltet und einmal eingeschnitten; einseitig in einem Durchgang, eine Datei",
  },
  {
    kind: "value",
    group: "Heft",
    option: "-l",
    value_name: "N",
    setting: "sheets_per_signature",
    input_mode: "text",
    label: "Bogen je Lage",
    hint: "jede Lage für sich gefaltet, die letzte so kurz wie möglich; leer: eine einzige Lage, mehrfach gefaltet jeder Bogen eine; auto: gleiche Lagen zu 4 bis 6 Bogen, so dass die wenigsten Seiten leer bleiben",
  },
  {
    kind: "switch",
    group: "Heft",
    option: "--rueckseite",
    setting: "back_cover_last",
    label: "letzte Seite bleibt Rückseite",
    hint: "die leeren Seiten kommen davor",
  },
  {
    kind: "switch",
    group: "Heft",
    option: "--neue-seite-rechts",
    setting: "documents_on_right_hand_pages",
    label: "jedes Dokument beginnt rechts",
    hint: "bei mehreren Dokumenten auf einer rechten (ungeraden) Seite, davor bleibt nötigenfalls eine Seite leer",
  },
  {
    kind: "file",
    group: "Heft",
    option: "--umschlag",
    value_name: "DATEI",
    file: "cover",
    label: "Umschlag",
    hint: "eine PDF-Datei mit 1 bis 4 Seiten (außen vorn, innen vorn, innen hinten, außen hinten) auf einem eigenen Bogen, in eigenen Dateien, etwa für Karton; das Heft hat dann nur die Seiten der Dokumente",
  },
  {
    kind: "value",
    group: "Heft",
    option: "--vorsatz",
    value_name: "N",
    setting: "end_leaves",
    input_mode: "numeric",
    label: "leere Vorsatzblätter",
    hint: "0 bis 10 Blätter (je 2 Seiten) vorn und hinten, nach der ersten und vor der letzten Seite",
  },
  {
    kind: "switch",
    group: "Heft",
    option: "--rechts-nach-links",
    setting: "right_to_left",
    label: "von rechts nach links geblättert",
  },
  {
    kind: "value",
    group: "Heft",
    option: "--versatz",
    value_name: "MM",
    setting: "creep",
    input_mode: "decimal",
    label: "Versatz in Millimetern",
    hint: "0 bis 10: die Seiten des innersten Bogens rücken so weit zur Mitte, die der anderen anteilig",
  },
  {
    kind: "value",
    group: "Heft",
    option: "--papierdicke",
    value_name: "MM",
    setting: "paper_thickness",
    input_mode: "decimal",
    label: "Papierdicke in Millimetern",
    hint: "0,05 bis 0,5: der Versatz daraus, je umschließendem Bogen eine Papierdicke, zum Versatz hinzu",
  },
  {
    kind: "value",
    group: "Heft",
    option: "--bundsteg",
    value_name: "MM",
    setting: "binding_offset",
    input_mode: "text",
    label: "Bundsteg in Millimetern",
    hint: "-10 bis 20: alle Seiten rücken so weit von der gebundenen Kante weg, für geklebte, gelochte oder eng genähte Hefte; negativ zu ihr hin",
  },
  {
    kind: "value",
    group: "Heft",
    option: "--rand",
    value_name: "MM",
    setting: "margin",
    input_mode: "decimal",
    label: "Rand in Millimetern",
    hint: "0 bis 30: kein Inhalt näher an den Kanten des Bogens, für Drucker, die nicht bis zum Rand drucken; der Testdruck zeigt dort einen Rahmen",
  },
  {
    kind: "list",
    group: "Heft",
    option: "--skalierung",
    setting: "scaling",
    label: "Größe der Seiten",
    hint: "einpassen: so groß wie die Hälfte erlaubt; original: in ihrer eigenen Größe; fuellen: füllt die Hälfte, was übersteht, wird abgeschnitten",
    values: ["einpassen", "original", "fuellen"],
  },
  {
    kind: "list",
    group: "Heft",
    option: "--seitenrahmen",
    setting: "frame",
    label: "gesetzter Bereich jeder Seite",
    hint: "ansicht: was ein Betrachter zeigt; endformat: die fertige Seite einer Druckvorlage (TrimBox); anschnitt: dazu ihr Anschnitt (BleedBox) bis an den Rand ihrer Hälfte",
    values: ["ansicht", "endformat", "anschnitt"],
  },
  {
    kind: "value",
    group: "Heft",
    option: "--seiten",
    value_name: "LISTE",
    setting: "pages",
    input_mode: "text",
    label: "nur diese Seiten",
    hint: "in dieser Reihenfolge, etwa 3-18,21; z ist die letzte Seite",
  },
  {
    kind: "switch",
    group: "Heft",
    option: "--vorschau",
    setting: "preview",
    label: "auch eine Vorschau des gefalteten Hefts",
    hint: "aus den geschriebenen Bogen gemacht, jede Seite mit ihrem Bogen beschriftet",
  },
  {
    kind: "value",
    group: "Heft",
    option: "--marken",
    value_name: "LISTE",
    setting: "marks",
    input_mode: "text",
    label: "Marken neben den Seiten",
    hint: "durch Kommas getrennt: falz, schnitt, heftung (Heftlöcher), lage (Lagenmarken am Rücken)",
  },
  {
    kind: "value",
    group: "Heft",
    option: "--heftung",
    value_name: "N",
    setting: "sewing_stations",
    input_mode: "numeric",
    label: "Heftlöcher je Lage",
    hint: "2 bis 8; leer: 3 bei A5-Höhe, mehr bei höheren Seiten",
  },
  {
    kind: "value",
    group: "Heft",
    option: "--heftung-rand",
    value_name: "MM",
    setting: "sewing_margin",
    input_mode: "decimal",
    label: "Heftlöcher von Kopf und Fuß, in Millimetern",
    hint: "1 bis 50; leer: 15",
  },
  {
    kind: "list",
    group: "Bogen",
    option: "-b",
    setting: "sheet",
    label: "Format, immer quer",
    // Filled from the imposer's own list once it is loaded.
    values: "sheet_formats",
  },
  {
    kind: "action",
    group: "Drucker",
    option: "--testdruck",
    action: "test_print",
    text: "Testdruck",
    label:
      "statt des Hefts zwei Bogen, gedruckt wie ein Heft mit denselben Optionen: sie sagen, ob die Optionen " +
      "zum Drucker passen; braucht kein Dokument",
  },
];

function element(name, attributes = {}, ...children) {
  const made = document.createElement(name);
  for (const [key, value] of Object.entries(attributes)) {
    made.setAttribute(key, value);
  }
  made.append(...children);
  return made;
}

// The phrase, and the option as its secondary text.
function labelled(label, option) {
  return [element("span", { class: "label-text" }, label), " ", element("span", { class: "option-name" }, option || "Vorgabe")];
}

// A hint that the control names as its description.
function with_hint(row, control, ...parts) {
  if (!row.hint) {
    return parts;
  }
  const id = `${control.id}-hint`;
  control.setAttribute("aria-describedby", id);
  return [...parts, element("p", { class: "hint", id }, row.hint)];
}

function choice_control(row) {
  const fieldset = element("fieldset", { class: "choices" }, element("legend", {}, row.legend));
  row.choices.forEach((choice, index) => {
    const id = `${row.name}-${index}`;
    const input = element("input", { type: "radio", name: row.name, id, value: String(index), "data-option": choice.option });
    input.checked = index === 0;
    fieldset.append(element("div", { class: "choice" }, input, element("label", { for: id }, ...labelled(choice.label, choice.option))));
  });
  return fieldset;
}

function switch_control(row) {
  const input = element("input", { type: "checkbox", id: row.setting, "data-option": row.option });
  const label = element("label", { for: row.setting }, ...labelled(row.label, row.option));
  return element("div", { class: "switch" }, input, element("div", {}, ...with_hint(row, input, label)));
}

// The names as a list's entries, the first, the default, marked so.
function fill_list(select, names) {
  select.replaceChildren(...names.map((name, index) => element("option", { value: name }, index === 0 ? `${name} (Vorgabe)` : name)));
}

// A list of its own values is filled at once, one of values the imposer
// names once it is loaded.
function list_control(row) {
  const own = Array.isArray(row.values);
  const select = element("select", { id: row.setting, "data-option": row.option, ...(own ? {} : { "data-values": row.values }) });
  if (own) {
    fill_list(select, row.values);
  }
  return element("div", { class: "list" }, ...with_hint(row, select, element("label", { for: row.setting }, ...labelled(row.label, row.option)), select));
}

// A field for an option's value, as it would follow the option on the
// command line; left empty, the option is not given.
function value_control(row) {
  const shown = row.option.startsWith("--") ? `${row.option}=${row.value_name}` : `${row.option} ${row.value_name}`;
  const input = element("input", { type: "text", id: row.setting, "data-option": row.option, inputmode: row.input_mode, autocomplete: "off", spellcheck: "false" });
  return element("div", { class: "value" }, ...with_hint(row, input, element("label", { for: row.setting }, ...labelled(row.label, shown)), input));
}

// A chooser of one PDF file, which a button beside it removes again; the
// focus then stays with the chooser.
function file_control(row) {
  const input = element("input", { type: "file", id: row.file, "data-option": row.option, accept: ".pdf,application/pdf" });
  const remove = element("button", { type: "button", id: `${row.file}-remove`, "aria-label": `${row.label} entfernen` }, "entfernen");
  remove.hidden = true;
  input.addEventListener("change", () => (remove.hidden = input.files.length === 0));
  remove.addEventListener("click", () => {
    input.value = "";
    input.focus();
    input.dispatchEvent(new Event("change", { bubbles: true }));
  });
  const label = element("label", { for: row.file }, ...labelled(row.label, `${row.option}=${row.value_name}`));
  return element("div", { class: "file" }, ...with_hint(row, input, label, element("div", { class: "file-choice" }, input, remove)));
}

// A button, usable once the imposer is loaded, described by the option's
// words.
function action_control(row, actions) {
  const about = `${row.action}-about`;
  const button = element("button", { type: "button", id: row.action, "data-option": row.option, "aria-describedby": about, disabled: "" }, row.text);
  button.addEventListener("click", actions[row.action]);
  return element("div", { class: "action" }, button, element("p", { id: about, class: "hint" }, ...labelled(row.label, row.option)));
}

const controls = { choice: choice_control, switch: switch_control, value: value_control, list: list_control, file: file_control, action: action_control };

// What a group's controls give on the command line, for its summary: the
// options set, or that it is as it comes.
function chosen_options(fieldset) {
  const given = [];
  for (const control of fieldset.querySelectorAll("[data-option]")) {
    const option = control.dataset.option;
    if ((control.type === "radio" || control.type === "checkbox") && control.checked && option) {
      given.push(option);
    } else if (control.type === "text" && control.value !== "") {
      given.push(option.startsWith("--") ? `${option}=${control.value}` : `${option} ${control.value}`);
    } else if (control.tagName === "SELECT" && control.selectedIndex > 0) {
      given.push(`${option} ${control.value}`);
    } else if (control.type === "file" && control.files.length > 0) {
      given.push(`${option}=${control.files[0].name}`);
    }
  }
  return given.length > 0 ? given.join(" ") : "Vorgabe";
}

// A group is a fieldset that folds away on a narrow screen: its summary
// then names the group and the options set in it.
function group_of(name) {
  const id = `group-${name.toLowerCase()}`;
  const chosen = element("span", { class: "option-name" });
  const fieldset = element("fieldset", { id }, element("legend", {}, name));
  const folding = element("details", { class: "group" }, element("summary", {}, element("span", { class: "group-name" }, name), " ", chosen), fieldset);
  const summarise = () => (chosen.textContent = chosen_options(fieldset));
  fieldset.addEventListener("change", summarise);
  fieldset.addEventListener("input", summarise);
  return { folding, fieldset, summarise };
}

// Puts the controls into the container, group by group; `changed` is called
// on every change, `actions` name the functions of the buttons. Returns the
// groups' foldings, which the page opens on a wide screen.
export function build_settings_form(container, changed, actions) {
  const groups = new Map();
  for (const row of option_rows) {
    if (!groups.has(row.group)) {
      groups.set(row.group, group_of(row.group));
      container.append(groups.get(row.group).folding);
    }
    groups.get(row.group).fieldset.append(controls[row.kind](row, actions));
  }
  groups.forEach((group) => group.summarise());
  container.addEventListener("change", changed);
  return [...groups.values()].map((group) => group.folding);
}

// Once the imposer is loaded: fills the lists with the values it names, such
// as { sheet_formats: ["A4", "A3"] } (the first is the default), and lets
// the buttons be used.
export function complete_form(container, values) {
  for (const select of container.querySelectorAll("select[data-values]")) {
    fill_list(select, values[select.dataset.values]);
  }
  for (const button of container.querySelectorAll("button")) {
    button.disabled = false;
  }
}

// The settings as the binding reads them: "name=value" lines.
export function chosen_settings(container) {
  const settings = {};
  for (const row of option_rows) {
    if (row.kind === "choice") {
      const chosen = container.querySelector(`input[name="${row.name}"]:checked`);
      Object.assign(settings, row.choices[Number(chosen.value)].settings);
    } else if (row.kind === "switch") {
      settings[row.setting] = document.getElementById(row.setting).checked ? "1" : "0";
    } else if (row.kind === "value") {
      const value = document.getElementById(row.setting).value;
      if (value !== "") {
        settings[row.setting] = value;
      }
    } else if (row.kind === "list") {
      settings[row.setting] = document.getElementById(row.setting).value;
    }
  }
  return Object.entries(settings)
    .map(([name, value]) => `${name}=${value}`)
    .join("\n");
}

// The files chosen in the form's choosers, by their rows' `file`, such as
// { cover: File }; one not chosen is left out.
export function chosen_files() {
  const files = {};
  for (const row of option_rows) {
    const chosen = row.kind === "file" ? document.getElementById(row.file).files[0] : undefined;
    if (chosen !== undefined) {
      files[row.file] = chosen;
    }
  }
  return files;
}
