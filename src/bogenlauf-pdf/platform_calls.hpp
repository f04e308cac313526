// The seam through which a test program makes chosen calls of the platform
// layer fail: every call that creates, names, renames or removes a file, or
// writes a file or a folder through to the disk, asks before_call first.
// bogenlauf-pdf itself never sets it, so that nothing from outside the
// program (no variable of its environment, no file) can make its calls fail.
#pragma once

#include <cerrno>

namespace bogenlauf::pdf::platform {

enum class call {
    create_unnamed,     // a new file without a name, where the system has them
    create_named,       // a new file under a name not taken yet
    name_by_proc,       // a name for a file without one, through /proc
    name_by_descriptor, // the same by its descriptor, where /proc is missing
    link,               // a second name for a file
    rename,             // a file's name moved to another, replacing what was there
    remove,             // a name taken away
    sync_file,          // a file written through to the disk
    sync_folder,        // the names in a folder written through to the disk
};

// Gives 0 to let the call be made, or the errno value it fails with instead,
// unmade.
using call_check = int (*)(call about_to_be_made);

inline call_check before_call = nullptr;

// What the platform layer asks before each such call: whether to make it;
// where not, errno says why.
inline bool allowed(call about_to_be_made)
{
    const int refusal = before_call == nullptr ? 0 : before_call(about_to_be_made);
    errno = refusal;
    return refusal == 0;
}

} // namespace bogenlauf::pdf::platform
