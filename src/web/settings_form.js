// The options of bogenlauf-pdf as a form. Each row of the table is one
// control; its `settings` are the names the WebAssembly binding's table of
// setting rows knows (booklet_binding.cpp), and `option` is the command-line
// option it stands for, so that an option of the command line is a new row
// here and there. An option that asks for something else than the booklet
// is a button whose `action` the page gives.

const option_rows = [
  {
    kind: "choice",
    name: "printer",
    legend: "Drucker",
    choices: [
      {
        option: "",
        label: "einseitig, in zwei Durchgängen: die zu bedruckende Seite liegt im Papiermagazin unten",
        settings: {},
      },
      {
        option: "-w",
        label: "einseitig, für Drucker, bei denen die zu bedruckende Seite im Papiermagazin oben liegt",
        settings: { paper_turned: "1" },
      },
      {
        option: "-d",
        label: "beidseitig (Duplex), an der kurzen Kante gewendet",
        settings: { duplex: "1" },
      },
    ],
  },
  {
    kind: "switch",
    option: "-r",
    setting: "second_sides_turned",
    label:
      "jede zweite Seite um 180 Grad gedreht: für einen Stapel, der um die lange Kante gewendet wird, " +
      "und für Duplexdrucker, die nur an der langen Kante wenden",
  },
  {
    kind: "switch",
    option: "--bedruckt-oben",
    setting: "printed_side_up",
    label:
      "für Drucker, die die Bogen mit der bedruckten Seite nach oben ablegen (hintere Ablage, viele " +
      "Tintenstrahldrucker); ohne die Option bedruckt nach unten, wie die meisten Laserdrucker",
  },
  {
    kind: "value",
    option: "-l",
    value_name: "N",
    setting: "sheets_per_signature",
    input_mode: "numeric",
    label: "in Lagen zu je N Bogen, jede für sich gefaltet, die letzte so kurz wie möglich; ohne die Option eine einzige Lage",
  },
  {
    kind: "switch",
    option: "--rueckseite",
    setting: "back_cover_last",
    label: "die letzte Seite des Dokuments bleibt die Rückseite des Hefts, die leeren Seiten kommen davor",
  },
  {
    kind: "switch",
    option: "--rechts-nach-links",
    setting: "right_to_left",
    label: "das Heft wird von rechts nach links geblättert",
  },
  {
    kind: "value",
    option: "--versatz",
    value_name: "MM",
    setting: "creep",
    input_mode: "decimal",
    label:
      "gleicht aus, dass die inneren Bogen einer Lage gefaltet außen vorstehen: die Seiten des innersten " +
      "Bogens rücken um MM Millimeter (0 bis 10) zur Mitte, die der anderen anteilig",
  },
  {
    kind: "value",
    option: "--seiten",
    value_name: "LISTE",
    setting: "pages",
    input_mode: "text",
    label: "nur diese Seiten des Dokuments, in dieser Reihenfolge, etwa 3-18,21; z ist die letzte Seite",
  },
  {
    kind: "list",
    option: "-b",
    setting: "sheet",
    label: "Bogen, immer quer",
    // Filled from the imposer's own list once it is loaded.
    values: "sheet_formats",
  },
  {
    kind: "action",
    option: "--testdruck",
    action: "test_print",
    text: "Testdruck",
    label:
      "statt des Hefts zwei Bogen zum Testen, testdruck-1.pdf und testdruck-2.pdf (mit -d testdruck.pdf): " +
      "gedruckt wie ein Heft mit denselben Optionen, sagen sie, ob -w, -r und --bedruckt-oben zum Drucker " +
      "passen; braucht kein Dokument",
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

function option_name(option) {
  return element("span", { class: "option-name" }, option);
}

function labelled(label, option) {
  return option ? [`${label} `, option_name(`(${option})`)] : [label];
}

function choice_control(row) {
  const fieldset = element("fieldset", {}, element("legend", {}, row.legend));
  row.choices.forEach((choice, index) => {
    const id = `${row.name}-${index}`;
    const input = element("input", { type: "radio", name: row.name, id, value: String(index), "data-option": choice.option });
    input.checked = index === 0;
    fieldset.append(element("div", { class: "choice" }, input, element("label", { for: id }, ...labelled(choice.label, choice.option))));
  });
  return fieldset;
}

function switch_control(row) {
  const id = row.setting;
  const input = element("input", { type: "checkbox", id, "data-option": row.option });
  return element("div", { class: "switch" }, input, element("label", { for: id }, ...labelled(row.label, row.option)));
}

function list_control(row) {
  const id = row.setting;
  const select = element("select", { id, "data-option": row.option, "data-values": row.values });
  return element("div", { class: "list" }, element("label", { for: id }, ...labelled(row.label, row.option)), select);
}

// A field for an option's value, as it would follow the option on the
// command line; left empty, the option is not given.
function value_control(row) {
  const id = row.setting;
  const shown = row.option.startsWith("--") ? `${row.option}=${row.value_name}` : `${row.option} ${row.value_name}`;
  const input = element("input", { type: "text", id, "data-option": row.option, inputmode: row.input_mode, autocomplete: "off", spellcheck: "false" });
  return element("div", { class: "value" }, element("label", { for: id }, ...labelled(row.label, shown)), input);
}

// A button, usable once the imposer is loaded, described by the option's
// words.
function action_control(row, actions) {
  const about = `${row.action}-about`;
  const button = element("button", { type: "button", id: row.action, "data-option": row.option, "aria-describedby": about, disabled: "" }, row.text);
  button.addEventListener("click", actions[row.action]);
  return element("div", { class: "action" }, button, element("p", { id: about }, ...labelled(row.label, row.option)));
}

const controls = { choice: choice_control, switch: switch_control, value: value_control, list: list_control, action: action_control };

// Puts the controls into the container; `changed` is called on every change,
// `actions` name the functions of the buttons.
export function build_settings_form(container, changed, actions) {
  for (const row of option_rows) {
    container.append(controls[row.kind](row, actions));
  }
  container.addEventListener("change", changed);
}

// Once the imposer is loaded: fills the lists with the values it names, such
// as { sheet_formats: ["A4", "A3"] } (the first is the default), and lets
// the buttons be used.
export function complete_form(container, values) {
  for (const select of container.querySelectorAll("select[data-values]")) {
    const names = values[select.dataset.values];
    select.replaceChildren(...names.map((name, index) => element("option", { value: name }, index === 0 ? `${name} (Vorgabe)` : name)));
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
