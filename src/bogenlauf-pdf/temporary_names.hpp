// The short temporary names that a run's files have in their folders until
// they are put in place, and older files kept aside, on every system.
#pragma once

#include <functional>
#include <string>

namespace bogenlauf::pdf::platform {

// Makes a file, or a name for one, by `make` under temporary names of the
// folder until one is free. `make` gives false and sets errno when it
// fails, EEXIST for a name that is taken. Gives 0 or the errno value of the
// failure; `name` is set only on success.
int under_free_temporary_name(const std::string& folder, std::string& name,
                              const std::function<bool(const std::string&)>& make);

} // namespace bogenlauf::pdf::platform
