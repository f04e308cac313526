// The marks that guide the hand beside the pages of a sheet: where to fold,
// where to cut, where the needle goes, and the stepped blocks on the spine
// that show whether the signatures lie in order. They are drawn from the
// plan, outside the pages: each page keeps to the part of its cell that the
// marks leave free.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <qpdf/QPDFObjectHandle.hh>

#include "imposer/booklet_plan.hpp"
#include "imposer/sheet_format.hpp"

namespace bogenlauf::imposer {

// The name of the font of the signatures' numbers among a side's resources.
inline constexpr const char* marks_font = "/Marke";

// The part of the cell, on a side as it is seen, that its page may take:
// the cell less the room the plan's marks need beside it.
QPDFObjectHandle::Rectangle page_area(const booklet_plan& plan, const planned_side& side, const sheet_format& sheet,
                                      const QPDFObjectHandle::Rectangle& cell);

// An edge of a page or cell as the side is seen.
enum class seen_edge { left, top, right, bottom };

// Whether the page, fitted and centred at `page` in `cell` without any
// move against creep, is smaller than its cell, so that the booklet is to
// be cut to it.
bool cut_to_page(const QPDFObjectHandle::Rectangle& page, const QPDFObjectHandle::Rectangle& cell);

// The part of `area` that a page cut to its size may take where the plan
// draws crop marks: clear of them at every edge but the one it is bound at.
QPDFObjectHandle::Rectangle cut_page_area(const booklet_plan& plan, const QPDFObjectHandle::Rectangle& area,
                                          const QPDFObjectHandle::Rectangle& cell, seen_edge bound_at);

// The crop marks of a page cut to its size, on its edges but the one it is
// bound at, beyond its corners.
std::string crop_marks(const booklet_plan& plan, const QPDFObjectHandle::Rectangle& page, seen_edge bound_at);

// The marks of a booklet's sides, those that many sides share worked out
// once.
class side_marks {
public:
    side_marks(const booklet_plan& plan, const sheet_format& sheet) : plan_(plan), sheet_(sheet) {}

    // The marks of the side as content, in the side's space as it is seen
    // before any turn, with the crop marks of its pages; empty where it has
    // none.
    std::string of(const planned_side& side, const std::string& page_marks);

private:
    [[nodiscard]] std::string edge_marks(const planned_side& side) const;
    [[nodiscard]] std::string sewing_marks_of(const planned_side& side) const;

    const booklet_plan& plan_;
    const sheet_format& sheet_;
    std::optional<std::string> edges_;  // on every outside
    std::optional<std::string> sewing_; // on the inside of every innermost sheet
};

// Whether the marks of the side use marks_font.
bool marks_need_font(const booklet_plan& plan, const planned_side& side);

// The sewing stations on the spine of each signature: as many as asked, or
// else 3 for a spine as long as an A5 page is high, more for longer ones.
std::int32_t sewing_stations(const booklet_plan& plan, const sheet_format& sheet);

} // namespace bogenlauf::imposer
