// The preview of the folded booklet, made of the booklet's files as they were
// written: each page of the booklet is the part of the written sheet side
// that the plan puts there, cut out and turned as the fold turns it, so that
// a mistake in the files shows in the preview. A page of the preview for
// each page of the booklet, labelled with the sheet and side it is printed
// on; viewers show them as the reader sees the booklet: the front cover
// alone, every spread, the back cover.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "imposer/booklet_plan.hpp"
#include "imposer/front_end_interfaces.hpp"
#include "imposer/imposing_settings.hpp"

namespace bogenlauf::imposer {

// Writes the preview under the settings' preview name into the sink: first
// a page of the sheet's size drawn by `steps_drawn`, a content stream whose
// font is /Schrift, then the booklet's pages made of `written`, the bytes of
// each output file of the plan in printing order, then those of the cover
// printed apart where there is one. The cover's pages go around the
// booklet's, as it is folded around it. Gives the preview as made and the
// files as read, which take a while to take apart, as the booklet's
// `read_and_made` does.
std::shared_ptr<const void> write_preview(const booklet_plan& plan, const booklet_plan* cover_plan,
                                          const imposing_settings& settings, const std::string& steps_drawn,
                                          std::vector<std::string> written, output_sink& sink);

} // namespace bogenlauf::imposer
