/*
 * Finds an unused name by trying, not by looking first: each random name goes to the caller's
 * `make`, which creates something under it or reports EEXIST, so no other program can take the
 * name between a check and its use.
 */
#include "bogenlauf-pdf/temporary_names.hpp"

#include <cerrno>
#include <random>
#include <string_view>

namespace bogenlauf::pdf::platform {

namespace {

// Of one length whatever the target's name, so that every name the folder
// allows leaves room for it.
std::string temporary_name_in(const std::string& folder)
{
    static constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::random_device source;
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    // The folder is joined as it stands, so unless it is empty it must end with its separator.
    std::string name = folder + ".bogenlauf-";
    for (int letter = 0; letter < 6; ++letter) {
        name += letters[pick(source)];
    }
    return name;
}

} // namespace

int under_free_temporary_name(const std::string& folder, std::string& name,
                              const std::function<bool(const std::string&)>& make)
{
    constexpr int attempts = 100;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::string tried = temporary_name_in(folder);
        if (make(tried)) {
            name = std::move(tried);
            return 0;
        }
        // Only a taken name is worth another try.
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

} // namespace bogenlauf::pdf::platform
