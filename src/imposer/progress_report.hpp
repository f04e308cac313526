// How far the imposer has got with a booklet, for a front end that shows it
// (the browser page's progress bar); the command line passes none.
#pragma once

#include <functional>

namespace bogenlauf::imposer {

// Called with the share of the work done, from 0 to 1.
using progress_report = std::function<void(double share_done)>;

} // namespace bogenlauf::imposer
