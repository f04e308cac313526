// Reads what the booklet shows of a document: each page as a printout of
// the document shows it, with its printed annotations, and the title.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include "imposer/damage_search.hpp"
#include "imposer/booklet_plan.hpp"
#include "imposer/front_end_interfaces.hpp"
#include "imposer/read_document.hpp"
#include "imposer/user_text.hpp"

namespace bogenlauf::imposer {

// The pages of the document as the imposer draws them, read from `source`.
// The search goes on while the booklet is made, in the order the plan's
// output files show the pages, so that each file waits only for its own. A page whose boxes or content are damaged is
// drawn as well as they allow, and is told of in one line for the user.
class document_reading {
public:
    document_reading(QPDF& document, std::shared_ptr<const document_source> source,
                     std::vector<QPDFPageObjectHelper>& pages,
                     const booklet_plan& plan);

    [[nodiscard]] const document_to_impose& read() const { return read_; }

    // For each page, whether its content is damaged, as far as known: for
    // every page that the outputs up to `output` show, once their search has
    // ended, which this waits for.
    const std::vector<bool>& damaged_pages(std::size_t output);

    // A line for each page whose boxes or content are damaged, naming the
    // document and the page.
    std::vector<user_text> page_warnings(std::string_view document_name);

private:
    // The streams searched in one go, and the pages it decides.
    struct search_round {
        std::vector<std::size_t> streams;
        std::vector<std::size_t> pages;
    };

    void read_pages(QPDF& document, std::vector<QPDFPageObjectHelper>& pages);
    void plan_rounds(const booklet_plan& plan);
    void start_search();
    void end_round();

    std::shared_ptr<const document_source> source_;
    document_to_impose read_;
    std::vector<std::vector<std::string>> box_problems_; // for each page
    std::vector<std::vector<std::size_t>> page_streams_; // for each page, its streams among `streams_`
    std::vector<QPDFObjectHandle> streams_;              // each searched once, however many pages draw it
    std::vector<bool> whole_;                            // for each of `streams_`, once searched
    std::vector<bool> damaged_;                          // for each page, once searched
    std::vector<search_round> rounds_;                   // one for each output, and one for the pages of none
    std::size_t rounds_ended_ = 0;
    std::optional<damage_search> search_;                // until its last round ends
};

} // namespace bogenlauf::imposer
