// The browser page's way into the imposition core: a plain C interface for
// the worker. The core reads each document where it asks from the file the
// page chose, through the worker, and hands each file it makes to the
// worker block by block, so that neither is held in the module's memory
// whole; the result's description comes back as JSON.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <qpdf/QUtil.hh>
#include <qpdf/RandomDataProvider.hh>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "imposer/booklet_maker.hpp"
#include "imposer/booklet_plan.hpp"
#include "imposer/imposing_settings.hpp"
#include "imposer/option_values.hpp"
#include "imposer/sheet_format.hpp"
#include "imposer/user_text.hpp"

namespace {

using namespace bogenlauf;
using namespace bogenlauf::imposer;

// The page shows its texts as the command line writes them in a UTF-8
// locale.
constexpr spelling page_spelling = spelling::umlauts;

// The sheets the picture on the page shows.
constexpr std::size_t pictured_sheets = 3;

// What a row says of a value: nothing when it has taken it into the
// settings, else the line that refuses it.
using refusal = std::optional<user_text>;

// A setting of the page's option table: its name and how its value, as the
// page's form gives it, changes the settings. A new option of the core is a
// new row here and in the page's table.
struct setting_row {
    std::string_view name;
    refusal (*take)(imposing_settings& settings, std::string_view value);
};

// A value that the form never gives, as "2" for a switch.
user_text unknown_value(std::string_view value)
{
    return "unbekannter Wert \"" + user_text::name(value) + "\"";
}

refusal take_switch(bool& setting, std::string_view value)
{
    if (value != "0" && value != "1") {
        return unknown_value(value);
    }
    setting = value == "1";
    return std::nullopt;
}

// An option's value as the core reads it for both front ends, so that the
// page refuses what the command line refuses, in its words.
template <typename value>
refusal take_option_value(value& setting, option_value<value> read)
{
    if (const auto* refused = std::get_if<user_text>(&read)) {
        return *refused;
    }
    setting = std::get<value>(std::move(read));
    return std::nullopt;
}

// The switch of --schneiden or --zine: the page gives both.
refusal take_layout_switch(imposing_settings& settings, binding_layout layout, std::string_view value)
{
    bool chosen = false;
    if (refusal refused = take_switch(chosen, value)) {
        return refused;
    }
    return choose_layout(settings, layout, chosen);
}

constexpr std::array setting_rows = {
    setting_row{"duplex", [](imposing_settings& settings, std::string_view value) {
                    return take_switch(settings.duplex, value);
                }},
    setting_row{"paper_turned", [](imposing_settings& settings, std::string_view value) {
                    return take_switch(settings.paper_turned, value);
                }},
    setting_row{"second_sides_turned", [](imposing_settings& settings, std::string_view value) {
                    return take_switch(settings.second_sides_turned, value);
                }},
    setting_row{"printed_side_up", [](imposing_settings& settings, std::string_view value) {
                    return take_switch(settings.printed_side_up, value);
                }},
    setting_row{"bottom_sheet_first", [](imposing_settings& settings, std::string_view value) {
                    return take_switch(settings.bottom_sheet_first, value);
                }},
    setting_row{"folding", [](imposing_settings& settings, std::string_view value) {
                    return take_option_value(settings.sheet_folding, read_folding(value));
                }},
    // The page's field stands for -l, the option its line names.
    setting_row{"sheets_per_signature", [](imposing_settings& settings, std::string_view value) {
                    return take_option_value(settings.sheets_per_signature, read_sheets_per_signature("-l", value));
                }},
    setting_row{"back_cover_last", [](imposing_settings& settings, std::string_view value) {
                    return take_switch(settings.back_cover_last, value);
                }},
    setting_row{"end_leaves", [](imposing_settings& settings, std::string_view value) {
                    return take_option_value(settings.end_leaves, read_end_leaves(value));
                }},
    setting_row{"documents_on_right_hand_pages", [](imposing_settings& settings, std::string_view value) {
                    return take_switch(settings.documents_on_right_hand_pages, value);
                }},
    setting_row{"right_to_left", [](imposing_settings& settings, std::string_view value) {
                    return take_switch(settings.right_to_left, value);
                }},
    setting_row{"cut_and_stack", [](imposing_settings& settings, std::string_view value) {
                    return take_layout_switch(settings, binding_layout::cut_and_stack, value);
                }},
    setting_row{"zine", [](imposing_settings& settings, std::string_view value) {
                    return take_layout_switch(settings, binding_layout::zine, value);
                }},
    setting_row{"creep", [](imposing_settings& settings, std::string_view value) {
                    return take_option_value(settings.creep, read_creep(value));
                }},
    setting_row{"paper_thickness", [](imposing_settings& settings, std::string_view value) {
                    return take_option_value(settings.paper_thickness, read_paper_thickness(value));
                }},
    setting_row{"binding_offset", [](imposing_settings& settings, std::string_view value) {
                    return take_option_value(settings.binding_offset, read_binding_offset(value));
                }},
    setting_row{"margin", [](imposing_settings& settings, std::string_view value) {
                    return take_option_value(settings.margin, read_margin(value));
                }},
    setting_row{"scaling", [](imposing_settings& settings, std::string_view value) {
                    return take_option_value(settings.scaling, read_scaling(value));
                }},
    setting_row{"frame", [](imposing_settings& settings, std::string_view value) {
                    return take_option_value(settings.frame, read_frame(value));
                }},
    setting_row{"pages", [](imposing_settings& settings, std::string_view value) {
                    return take_option_value(settings.pages, read_page_list(value));
                }},
    setting_row{"preview", [](imposing_settings& settings, std::string_view value) {
                    return take_switch(settings.preview, value);
                }},
    setting_row{"marks", [](imposing_settings& settings, std::string_view value) {
                    return take_option_value(settings.marks, read_marks(settings.marks, value));
                }},
    setting_row{"sewing_stations", [](imposing_settings& settings, std::string_view value) {
                    settings.marks.sewing = true;
                    return take_option_value(settings.marks.sewing_stations, read_sewing_stations(value));
                }},
    setting_row{"sewing_margin", [](imposing_settings& settings, std::string_view value) {
                    settings.marks.sewing = true;
                    return take_option_value(settings.marks.sewing_margin, read_sewing_margin(value));
                }},
    setting_row{"sheet", [](imposing_settings& settings, std::string_view value) -> refusal {
                    const std::optional<sheet_format> format = find_sheet_format(value);
                    if (!format) {
                        return unknown_value(value);
                    }
                    settings.sheet = *format;
                    return std::nullopt;
                }},
};

// Reads "name=value" lines into the settings, up to the first that is refused.
refusal read_settings(std::string_view lines, imposing_settings& settings)
{
    while (!lines.empty()) {
        const std::size_t end = std::min(lines.find('\n'), lines.size());
        const std::string_view line = lines.substr(0, end);
        lines.remove_prefix(std::min(end + 1, lines.size()));
        const std::size_t equals = line.find('=');
        const auto* const row = std::find_if(setting_rows.begin(), setting_rows.end(),
                                      [&](const setting_row& candidate) { return candidate.name == line.substr(0, equals); });
        if (equals == std::string_view::npos || row == setting_rows.end()) {
            return "unbekannte Einstellung \"" + user_text::name(line) + "\"";
        }
        if (refusal refused = row->take(settings, line.substr(equals + 1))) {
            return refused;
        }
    }
    return std::nullopt;
}

// JSON for the worker, written as it goes: each value, key and bracket
// puts the comma before it where one is due.
class json_writer {
public:
    json_writer& text(std::string_view value)
    {
        separate();
        quoted(value);
        return *this;
    }
    json_writer& number(std::int64_t value)
    {
        separate();
        json_ += std::to_string(value);
        return *this;
    }
    json_writer& truth(bool value)
    {
        separate();
        json_ += value ? "true" : "false";
        return *this;
    }
    json_writer& key(std::string_view name)
    {
        separate();
        quoted(name);
        json_ += ':';
        value_due_ = true;
        return *this;
    }
    json_writer& open(char bracket)
    {
        separate();
        json_ += bracket;
        value_due_ = true;
        return *this;
    }
    json_writer& close(char bracket)
    {
        json_ += bracket;
        value_due_ = false;
        return *this;
    }

    [[nodiscard]] const std::string& json() const { return json_; }

private:
    void separate()
    {
        if (!value_due_) {
            json_ += ',';
        }
        value_due_ = false;
    }

    static std::string control_character(char character)
    {
        constexpr std::string_view digits = "0123456789abcdef";
        const auto code = static_cast<unsigned char>(character);
        return std::string("\\u00") + digits[code / 16] + digits[code % 16];
    }

    void quoted(std::string_view value)
    {
        json_ += '"';
        for (const char character : value) {
            switch (character) {
            case '"':
                json_ += "\\\"";
                break;
            case '\\':
                json_ += "\\\\";
                break;
            default:
                if (character >= 0 && character < ' ') {
                    json_ += control_character(character);
                } else {
                    json_ += character;
                }
            }
        }
        json_ += '"';
    }

    std::string json_;
    bool value_due_ = true; // after an opening bracket or a key: no comma
};

// A line as the command line writes it on standard error, without the
// program's name in front: the page is no program that its users call.
std::string message_line(const user_text& message)
{
    return message.spelled(page_spelling);
}

// The failure's line; for an encrypted document with what its users can do
// about it, where the command line names a command for its shell.
user_text failure_line(const imposing_failure& failed)
{
    if (failed.encrypted_document.empty()) {
        return failed.message;
    }
    return failed.message + "; bitte zuerst das Kennwort entfernen, etwa mit dem Programm, das die Datei "
                            "erstellt hat, und sie dann neu wählen";
}

// The side's cells as the plan has them, before the side's turn, and where
// the side is written: the picture shows that page of that file. A zine's
// blank inside has no cells and is written nowhere (file -1).
void write_side(json_writer& json, std::string_view name, const planned_side& printed)
{
    json.key(name).open('{').key("turned").truth(printed.turned);
    json.key("file").number(printed.output).key("page").number(printed.page_in_output);
    json.key("cells").open('[');
    for (const planned_page& cell : printed.pages) {
        json.open('{')
            .key("page")
            .number(cell.document_page)
            .key("column")
            .number(cell.column)
            .key("row")
            .number(cell.row)
            .key("quarter_turns")
            .number(cell.quarter_turns)
            .close('}');
    }
    json.close(']').close('}');
}

// The first sheets in the order the first file prints them, each with its
// outside side and its inside side.
void write_pictured_sheets(json_writer& json, const std::vector<planned_sheet>& sheets)
{
    json.key("sheets").open('[');
    for (std::size_t shown = 0; shown < std::min(sheets.size(), pictured_sheets); ++shown) {
        json.open('{');
        write_side(json, "outside", sheets[shown].outside);
        write_side(json, "inside", sheets[shown].inside);
        json.close('}');
    }
    json.close(']');
}

// The sheet's size, for the proportions of the picture.
void write_sheet(json_writer& json, const sheet_format& sheet)
{
    json.key("sheet")
        .open('{')
        .key("width")
        .number(std::llround(sheet.width))
        .key("height")
        .number(std::llround(sheet.height))
        .close('}');
}

// The preview's file, which the page shows as a flip-through, and which way
// its spreads read; nothing of it when none is made, as for the test print.
void write_preview(json_writer& json, const imposing_settings& settings)
{
    if (settings.preview && !settings.preview_name.empty()) {
        json.key("preview").open('{').key("file").text(settings.preview_name);
        json.key("right_to_left").truth(settings.right_to_left).close('}');
    }
}

std::string describe_booklet(const imposed_booklet& booklet, const imposing_settings& settings)
{
    json_writer json;
    json.open('{').key("steps").text(booklet.printing_steps.spelled(page_spelling));
    json.key("warnings").open('[');
    for (const user_text& warning : booklet.warnings) {
        json.text(message_line(warning));
    }
    json.close(']');
    write_sheet(json, settings.sheet);
    write_pictured_sheets(json, booklet.sheets);
    write_preview(json, settings);
    return json.close('}').json();
}

std::string describe_failure(const user_text& message)
{
    json_writer json;
    return json.open('{').key("failure").text(message_line(message)).close('}').json();
}

// What the last run left: its description for the worker to read, and the
// document as read and the last file made. After a run that made the
// memory grow, the page replaces the worker, which gives the memory back at
// once, so they are taken apart only when the next run begins.
struct last_run {
    std::string description;
    std::shared_ptr<const void> read_and_made;
};

last_run& kept()
{
    static last_run run;
    return run;
}

// The worker's side of the module. Addresses and lengths go to it as
// unsigned numbers: the memory may grow past 2 GiB.
// clang-format off
EM_JS(void, report_progress, (double share_done), { Module["reportProgress"](share_done); });
// How many bytes of the run's document number `document` (the cover after
// the booklet's documents) from `offset` on the worker has copied to
// `into`, or -1 when the file has changed since it was chosen or is gone.
EM_JS(double, read_document, (std::size_t document, double offset, char* into, std::size_t length), {
    return Module["readDocument"](document, offset, into >>> 0, length >>> 0);
});
EM_JS(void, begin_output, (const char* name), { Module["beginOutput"](UTF8ToString(name)); });
EM_JS(void, write_output, (const char* bytes, std::size_t length), {
    Module["writeOutput"](bytes >>> 0, length >>> 0);
});
EM_JS(void, fill_with_random_bytes, (unsigned char* into, std::size_t length), {
    Module["fillWithRandomBytes"](into >>> 0, length >>> 0);
});
// clang-format on

// A document in a file the page chose, read through the worker, which
// knows it by its number in the run.
class chosen_document final : public document_source {
public:
    chosen_document(std::size_t number, std::string name, std::uint64_t size)
        : number_(number), name_(std::move(name)), size_(size)
    {
    }

    [[nodiscard]] const std::string& name() const { return name_; }

    [[nodiscard]] std::uint64_t size() const override { return size_; }

    std::size_t read_at(std::uint64_t offset, char* into, std::size_t length) const override
    {
        const double got = read_document(number_, static_cast<double>(offset), into, length);
        if (got < 0) {
            changed_ = true;
            throw imposing_failure{changed_line()};
        }
        return static_cast<std::size_t>(got);
    }

    // Whether a reading found the file changed: whatever the PDF library
    // made of that, the booklet would mix two versions of the document.
    [[nodiscard]] bool changed() const { return changed_; }

    [[nodiscard]] user_text changed_line() const
    {
        return user_text::name(name_) + ": die Datei hat sich geändert, bitte neu wählen";
    }

private:
    std::size_t number_;
    std::string name_;
    std::uint64_t size_;
    mutable bool changed_ = false;
};

// The files go to the worker as the core writes them.
class worker_sink final : public output_sink {
public:
    void begin_file(const std::string& name) override { begin_output(name.c_str()); }
    void write(std::string_view bytes) override { write_output(bytes.data(), bytes.size()); }
    void end_file() override {}
};

// libqpdf asks for random data in the middle of reading a document
// encrypted with AES-256, which a module without a file system cannot take
// from the system's source: the browser's gives it. Nothing of it reaches
// the files, which are the command line's byte for byte.
class browser_random_data final : public RandomDataProvider {
public:
    void provideRandomData(unsigned char* data, size_t length) override { fill_with_random_bytes(data, length); }
};

void use_browser_random_data()
{
    static browser_random_data provider;
    QUtil::setRandomDataProvider(&provider);
}

// Runs `make` with the settings read over the defaults, which it may
// complete (with the preview's name) before the booklet is described, its
// files going to the worker, which forgets those of a failed run.
template <typename Make>
std::string run(std::string_view setting_lines, std::string output_prefix, Make make)
{
    use_browser_random_data();
    kept().read_and_made.reset();
    imposing_settings settings;
    settings.output_prefix = std::move(output_prefix);
    if (const refusal refused = read_settings(setting_lines, settings)) {
        return describe_failure(*refused);
    }
    if (const refusal refused = refused_with_layout(settings)) {
        return describe_failure(*refused);
    }
    worker_sink files;
    imposing_result result = make(settings, files);
    if (const auto* failed = std::get_if<imposing_failure>(&result)) {
        return describe_failure(failure_line(*failed));
    }
    auto& booklet = std::get<imposed_booklet>(result);
    kept().read_and_made = std::move(booklet.read_and_made);
    return describe_booklet(booklet, settings);
}

// The files the page chose for a booklet: its documents in their order,
// then the cover, if one was chosen.
using chosen_files = std::vector<std::shared_ptr<const chosen_document>>;

std::string impose(const chosen_files& documents, const std::shared_ptr<const chosen_document>& cover,
                   const char* setting_lines)
{
    std::vector<named_document> named;
    for (const auto& document : documents) {
        named.push_back({document->name(), document});
    }
    std::optional<named_document> cover_named;
    if (cover) {
        cover_named = named_document{cover->name(), cover};
    }
    // The files are named after the first document, as on the command line.
    const std::string& first = documents.front()->name();
    std::string description = run(setting_lines, default_output_prefix(first),
                                  [&](imposing_settings& read, output_sink& files) {
                                      read.preview_name = preview_name(without_pdf_extension(first));
                                      read.separate_cover = cover != nullptr;
                                      return make_booklet(named, cover_named, read, files,
                                                          [](double share) { report_progress(share); });
                                  });
    chosen_files read = documents;
    if (cover) {
        read.push_back(cover);
    }
    const auto changed = std::find_if(read.begin(), read.end(), [](const auto& file) { return file->changed(); });
    return changed != read.end() ? describe_failure((*changed)->changed_line()) : description;
}

std::string print_test(const char* setting_lines)
{
    return run(setting_lines, test_print_prefix,
               [](const imposing_settings& read, output_sink& files) { return make_test_print(read, files); });
}

} // namespace

extern "C" {

// Imposes the documents of these names and sizes, which the worker reads
// from their files by their numbers, into one booklet, with the cover of
// that name and size (none where the name is null), with the settings
// ("name=value" lines), and returns the description of the booklet, or of
// the failure, as JSON; it stays until the next call.
EMSCRIPTEN_KEEPALIVE const char* bogenlauf_impose(const char* const* document_names, const double* document_sizes,
                                                  std::size_t documents, const char* cover_name, double cover_size,
                                                  const char* setting_lines)
{
    if (documents == 0) {
        kept().description = describe_failure("kein Dokument angegeben");
        return kept().description.c_str();
    }
    chosen_files chosen;
    for (std::size_t number = 0; number < documents; ++number) {
        chosen.push_back(std::make_shared<const chosen_document>(
            number, document_names[number], static_cast<std::uint64_t>(document_sizes[number])));
    }
    std::shared_ptr<const chosen_document> cover;
    if (cover_name != nullptr) {
        cover = std::make_shared<const chosen_document>(documents, cover_name, static_cast<std::uint64_t>(cover_size));
    }
    kept().description = impose(chosen, cover, setting_lines);
    return kept().description.c_str();
}

// The test print instead, without a document, under the command line's
// names for it; as bogenlauf_impose otherwise.
EMSCRIPTEN_KEEPALIVE const char* bogenlauf_test_print(const char* setting_lines)
{
    kept().description = print_test(setting_lines);
    return kept().description.c_str();
}

// The names of the sheet formats, as the command line's help lists them.
EMSCRIPTEN_KEEPALIVE const char* bogenlauf_sheet_formats()
{
    return sheet_format_names;
}

// The names of the foldings, as the command line's help lists them.
EMSCRIPTEN_KEEPALIVE const char* bogenlauf_foldings()
{
    return folding_names;
}

} // extern "C"
