// The options of bogenlauf-pdf as a form. Each row of the table is one
// control; its `settings` are the names the WebAssembly binding's table of
// setting rows knows (booklet_binding.cpp), and `option` is the command-line
// option it stands for, so that an option of the command line is a new row
// here and there.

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
    kind: "list",
    option: "-b",
    setting: "sheet",
    label: "Bogen, immer quer",
    // Filled from the imposer's own list once it is loaded.
    values: "sheet_formats",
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

const controls = { choice: choice_control, switch: switch_control, list: list_control };

// Puts the controls into the container; `changed` is called on every change.
export function build_settings_form(container, changed) {
  for (const row of option_rows) {
    container.append(controls[row.kind](row));
  }
  container.addEventListener("change", changed);
}

// Fills the lists with the values the imposer names, such as
// { sheet_formats: ["A4", "A3"] }; the first is the default.
export function fill_lists(container, values) {
  for (const select of container.querySelectorAll("select[data-values]")) {
    const names = values[select.dataset.values];
    select.replaceChildren(...names.map((name, index) => element("option", { value: name }, index === 0 ? `${name} (Vorgabe)` : name)));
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
    } else {
      settings[row.setting] = document.getElementById(row.setting).value;
    }
  }
  return Object.entries(settings)
    .map(([name, value]) => `${name}=${value}`)
    .join("\n");
}
