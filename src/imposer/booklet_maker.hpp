// The imposer as a library on memory: a document, as its front end reads
// it, and the settings in; the booklet's files, the printing steps,
// warnings and failures out as values. Files, temporary names and exit
// statuses belong to the front ends.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "imposer/front_end_interfaces.hpp"
#include "imposer/imposing_settings.hpp"
#include "imposer/progress_report.hpp"
#include "imposer/booklet_plan.hpp"
#include "imposer/user_text.hpp"

namespace bogenlauf::imposer {

struct imposed_booklet {
    user_text printing_steps;          // the summary and the steps, for the user
    std::vector<user_text> warnings;   // lines about the document, each naming it
    std::vector<planned_sheet> sheets; // each with both its sides, in the order the first file prints them
    // The document as read and the last file as made. Taking them apart
    // takes a while; a program that ends right after may keep them to the
    // end instead.
    std::shared_ptr<const void> read_and_made;
};

using imposing_result = std::variant<imposed_booklet, imposing_failure>;

// Imposes the document and writes every output file into the sink, in
// printing order. On a failure the sink may hold part of the files, which
// the front end discards. The document as read, in the booklet's
// `read_and_made`, holds on to its source.
imposing_result make_booklet(std::string_view document_name, std::shared_ptr<const document_source> document,
                             const imposing_settings& settings, output_sink& outputs,
                             const progress_report& progress = {});

// One of the documents a booklet is made of, under the name its lines give it.
struct named_document {
    std::string_view name;
    std::shared_ptr<const document_source> source;
};

// The booklet of several documents, one after the other, as of one: the
// page list and the booklet's pages count across them; a line about one of
// them names it. A cover printed apart (settings.separate_cover) goes into
// files of its own after the booklet's, cover_output_names().
imposing_result make_booklet(const std::vector<named_document>& documents, const std::optional<named_document>& cover,
                             const imposing_settings& settings, output_sink& outputs,
                             const progress_report& progress = {});

// Writes the test print of the settings' printer options into the sink, and
// gives the steps to print and read it; needs no document.
imposing_result make_test_print(const imposing_settings& settings, output_sink& outputs);

} // namespace bogenlauf::imposer
