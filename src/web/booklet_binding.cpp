// The browser page's way into the imposition core: a plain C interface for
// the worker, which copies the document into the module's memory, imposes
// it, reads the result's description (JSON) and the files' bytes, and then
// lets the module forget them.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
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
#include "imposer/sheet_sides.hpp"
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
    // The page's field stands for -l, the option its line names.
    setting_row{"sheets_per_signature", [](imposing_settings& settings, std::string_view value) {
                    return take_option_value(settings.sheets_per_signature, read_sheets_per_signature("-l", value));
                }},
    setting_row{"back_cover_last", [](imposing_settings& settings, std::string_view value) {
                    return take_switch(settings.back_cover_last, value);
                }},
    setting_row{"right_to_left", [](imposing_settings& settings, std::string_view value) {
                    return take_switch(settings.right_to_left, value);
                }},
    setting_row{"creep", [](imposing_settings& settings, std::string_view value) {
                    return take_option_value(settings.creep, read_creep(value));
                }},
    setting_row{"pages", [](imposing_settings& settings, std::string_view value) {
                    return take_option_value(settings.pages, read_page_list(value));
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

// The line the command line writes on standard error.
std::string message_line(const user_text& message)
{
    return std::string(program_name) + ": " + message.spelled(page_spelling);
}

void write_side(json_writer& json, std::string_view name, const sheet_side& printed)
{
    json.key(name)
        .open('{')
        .key("left")
        .number(printed.pages.left)
        .key("right")
        .number(printed.pages.right)
        .key("turned")
        .truth(printed.turned)
        .close('}');
}

// The first sheets in the order the first file prints them, each with its
// outside side and its inside side.
void write_pictured_sheets(json_writer& json, const std::vector<printed_sheet>& sheets)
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

std::string describe_booklet(const imposed_booklet& booklet, const memory_sink& files)
{
    json_writer json;
    json.open('{').key("steps").text(booklet.printing_steps.spelled(page_spelling));
    json.key("warnings").open('[');
    for (const user_text& warning : booklet.warnings) {
        json.text(message_line(warning));
    }
    json.close(']').key("files").open('[');
    for (const imposed_file& file : files.files()) {
        json.text(file.name);
    }
    json.close(']');
    write_pictured_sheets(json, booklet.sheets);
    return json.close('}').json();
}

std::string describe_failure(const user_text& message)
{
    json_writer json;
    return json.open('{').key("failure").text(message_line(message)).close('}').json();
}

// What the last run left for the worker to take.
struct last_run {
    std::string description;
    std::unique_ptr<memory_sink> files = std::make_unique<memory_sink>();
};

last_run& kept()
{
    static last_run run;
    return run;
}

const imposed_file* file_at(int index)
{
    const std::vector<imposed_file>& files = kept().files->files();
    return index >= 0 && static_cast<std::size_t>(index) < files.size() ? &files[static_cast<std::size_t>(index)]
                                                                        : nullptr;
}

// NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast): bytes as the worker hands them over and takes them.
// clang-format off
EM_JS(void, report_progress, (double share_done), { Module["reportProgress"](share_done); });
// clang-format on

// Runs `make` with the settings read over the defaults; the files it makes
// are kept for the worker, those of a failed run forgotten.
template <typename Make>
std::string run(std::string_view setting_lines, std::string output_prefix, Make make)
{
    imposing_settings settings;
    settings.output_prefix = std::move(output_prefix);
    if (const refusal refused = read_settings(setting_lines, settings)) {
        return describe_failure(*refused);
    }
    kept().files = std::make_unique<memory_sink>();
    const imposing_result result = make(settings, *kept().files);
    if (const auto* failed = std::get_if<imposing_failure>(&result)) {
        kept().files = std::make_unique<memory_sink>();
        return describe_failure(failed->message);
    }
    return describe_booklet(std::get<imposed_booklet>(result), *kept().files);
}

std::string impose(const char* document_name, const unsigned char* bytes, std::size_t size, const char* setting_lines)
{
    const auto document =
        std::make_shared<document_in_memory>(std::string_view(reinterpret_cast<const char*>(bytes), size));
    return run(setting_lines, default_output_prefix(document_name),
               [&](const imposing_settings& read, memory_sink& files) {
                   return make_booklet(document_name, document, read, files,
                                       [](double share) { report_progress(share); });
               });
}

std::string print_test(const char* setting_lines)
{
    return run(setting_lines, test_print_prefix,
               [](const imposing_settings& read, memory_sink& files) { return make_test_print(read, files); });
}

} // namespace

extern "C" {

// Imposes the document under its file name with the settings ("name=value"
// lines) and returns the description of the booklet, or of the failure, as
// JSON; it and the files stay until the next call or bogenlauf_forget.
EMSCRIPTEN_KEEPALIVE const char* bogenlauf_impose(const char* document_name, const unsigned char* bytes,
                                                  std::size_t size, const char* setting_lines)
{
    kept().description = impose(document_name, bytes, size, setting_lines);
    return kept().description.c_str();
}

// The test print instead, without a document, under the command line's
// names for it; as bogenlauf_impose otherwise.
EMSCRIPTEN_KEEPALIVE const char* bogenlauf_test_print(const char* setting_lines)
{
    kept().description = print_test(setting_lines);
    return kept().description.c_str();
}

EMSCRIPTEN_KEEPALIVE const unsigned char* bogenlauf_file_bytes(int index)
{
    const imposed_file* file = file_at(index);
    return file != nullptr ? reinterpret_cast<const unsigned char*>(file->bytes.data()) : nullptr;
}
// NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast)

EMSCRIPTEN_KEEPALIVE std::size_t bogenlauf_file_size(int index)
{
    const imposed_file* file = file_at(index);
    return file != nullptr ? file->bytes.size() : 0;
}

EMSCRIPTEN_KEEPALIVE void bogenlauf_forget()
{
    kept() = last_run{};
}

// The names of the sheet formats, as the command line's help lists them.
EMSCRIPTEN_KEEPALIVE const char* bogenlauf_sheet_formats()
{
    return sheet_format_names;
}

} // extern "C"
