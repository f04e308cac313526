/*
 * Collects the files that the imposer writes and gives them their final names together.
 * begin_file() adds a pending_output, and write() and end_file() act on the latest one.
 * put_in_place() then goes over the files in rounds: temporary names, targets, folders, and last
 * the removal of older files. A failure before that last round runs take_back() and discard() over
 * all files, and each adds to the message of the same failure what it could not undo. A file's
 * `older_`, `left_over_` and `placed_` record how far it got.
 */
#include "bogenlauf-pdf/output_files.hpp"

#include <cerrno>
#include <utility>

#include "bogenlauf-pdf/failure.hpp"

namespace bogenlauf::pdf {

namespace {

using platform::folder_separators;

// Keeps the separator, so that folder and name put together give the path again: "out/heft.pdf"
// gives "out/", and "heft.pdf" gives an empty string.
std::string folder_of(const std::string& path)
{
    const std::size_t separator = path.find_last_of(folder_separators);
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

// The counterpart of folder_of(); a path that ends in a separator has an empty name.
std::string name_of(const std::string& path)
{
    const std::size_t separator = path.find_last_of(folder_separators);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// The folder as the user would write it: without separators at its end.
std::string shown_folder(const std::string& folder)
{
    const std::size_t last = folder.find_last_not_of(folder_separators);
    // Nothing but separators is the root, shown as one of them; an empty folder is the current
    // one, shown as ".".
    if (last == std::string::npos) {
        return folder.empty() ? "." : folder.substr(0, 1);
    }
    return folder.substr(0, last + 1);
}

// The errors for which another folder is worth suggesting: missing permission or a read-only file
// system. Others, such as a full disk, get no such hint.
bool refuses_writing(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// Whether both names are one file: a hard link beside the file it names.
bool same_file(const std::string& one, const std::string& other)
{
    const platform::file_status first = platform::status_of(one);
    const platform::file_status second = platform::status_of(other);
    // Both files must exist before device and number are compared, or two missing files could pass
    // for the same one.
    return first.kind != platform::file_kind::none && second.kind != platform::file_kind::none &&
           first.device == second.device && first.number == second.number;
}

// What a failure's line adds about a file of the run that it leaves behind.
imposer::user_text left_behind(const std::string& path)
{
    return "; " + imposer::user_text::name(path) + " blieb übrig und kann gelöscht werden";
}

// What it adds about an older file that could not be put back.
imposer::user_text kept_aside(const std::string& target, const std::string& aside)
{
    return "; die bisherige Datei " + imposer::user_text::name(target) + " liegt jetzt unter " +
           imposer::user_text::name(aside);
}

// The imposer hands a failure of its sink on as its result.
template <typename Action>
void as_sink(Action action)
{
    // Only a `failure` is translated; other exceptions pass through unchanged.
    try {
        action();
    } catch (const failure& failed) {
        throw imposer::imposing_failure{failed.message};
    }
}

} // namespace

// The members are set in the order of their declaration: `folder_` is derived from `target_`, not
// from the parameter already moved from, and `file_` needs `folder_`.
pending_output::pending_output(std::string target, bool in_document_folder)
    : target_(std::move(target)), folder_(folder_of(target_)), in_document_folder_(in_document_folder),
      file_(folder_)
{
    // The file is a new one, so ENOENT can only mean its folder; the line then names the folder
    // instead of the target.
    if (file_.error() == ENOENT) {
        fail_on_file(shown_folder(folder_), "der Ordner ist nicht vorhanden");
    }
    if (file_.error() != 0) {
        fail_writing(file_.error());
    }
}

void pending_output::fail_writing(int error) const
{
    imposer::user_text reason = "kann nicht geschrieben werden: " + file_error_reason(error);
    if (in_document_folder_ && refuses_writing(error)) {
        reason += "; bitte mit -o einen anderen Ordner wählen";
    }
    fail_on_file(target_, reason);
}

void pending_output::write(std::string_view bytes)
{
    if (const int error = file_.write(bytes); error != 0) {
        fail_writing(error);
    }
}

void pending_output::complete()
{
    if (const int error = file_.write_through(); error != 0) {
        fail_writing(error);
    }
}

void pending_output::name_temporarily()
{
    if (const int error = file_.close_under_temporary_name(); error != 0) {
        fail_writing(error);
    }
}

void pending_output::put_in_place()
{
    // A folder that took the name meanwhile is no older file to keep aside:
    // it stays, and no file replaces it.
    if (platform::status_of(target_).kind == platform::file_kind::folder) {
        fail_writing(EISDIR);
    }
    if (const int error = platform::keep_aside(target_, folder_, older_); error != 0) {
        // What the attempt left behind, if anything.
        left_over_ = std::exchange(older_, {});
        // ENOENT means that there was no older file to keep, which is the usual case and no
        // failure.
        if (error != ENOENT) {
            fail_writing(error);
        }
    }
    if (const int error = file_.rename_to(target_); error != 0) {
        fail_writing(error);
    }
    // Set only after the rename has succeeded, so that take_back() never removes a target that
    // this run did not put there.
    placed_ = true;
}

void pending_output::write_folder_through()
{
    if (const int error = platform::write_folder_through(folder_); error != 0) {
        fail_writing(error);
    }
}

// Does nothing for a file that never got as far as its target, since `older_` is empty and
// `placed_` false. It can therefore be called for every file, whichever one failed.
void pending_output::take_back(imposer::user_text& told)
{
    if (!older_.empty()) {
        // Still beside the file it names where the new one never got there:
        // then only the second name goes.
        if (same_file(older_, target_)) {
            if (platform::remove_file(older_) != 0) {
                told += left_behind(older_);
            }
        } else if (platform::rename_file(older_, target_) != 0) {
            told += kept_aside(target_, older_);
        }
        older_.clear();
    } else if (placed_ && platform::remove_file(target_) != 0) {
        told += left_behind(target_);
    }
    placed_ = false;
}

void pending_output::discard(imposer::user_text& told)
{
    // Copied before the removal, so that the message can still name the file afterwards.
    const std::string temporary_name = file_.temporary_name();
    if (file_.remove() != 0) {
        told += left_behind(temporary_name);
    }
    if (!left_over_.empty()) {
        told += left_behind(std::exchange(left_over_, {}));
    }
}

// The new file is already in place by now, so an older one that cannot be deleted gives a warning
// and not a failure.
std::vector<imposer::user_text> pending_output::forget_older()
{
    std::vector<imposer::user_text> warnings;
    if (!older_.empty()) {
        if (const int error = platform::remove_file(older_); error != 0) {
            warnings.push_back(imposer::user_text::name(older_) + ": Warnung: ist die bisherige Datei " +
                               imposer::user_text::name(target_) +
                               " und ließ sich nicht löschen: " + file_error_reason(error));
        }
        older_.clear();
    }
    if (!left_over_.empty()) {
        warnings.push_back(imposer::user_text::name(std::exchange(left_over_, {})) +
                           ": Warnung: blieb übrig und kann gelöscht werden");
    }
    return warnings;
}

pending_outputs::pending_outputs(const std::string& document) : document_folder_(folder_of(document)) {}

void pending_outputs::begin_file(const std::string& name)
{
    // The folders are compared as text: "./" and an empty folder count as different. This decides
    // only whether a failure's line suggests -o.
    as_sink([&] { files_.emplace_back(name, folder_of(name) == document_folder_); });
}

void pending_outputs::write(std::string_view bytes)
{
    // Needs a begin_file() before it, as back() of an empty list is undefined.
    as_sink([&] { files_.back().write(bytes); });
}

void pending_outputs::end_file()
{
    as_sink([&] { files_.back().complete(); });
}

std::vector<imposer::user_text> pending_outputs::put_in_place()
{
    // Lives until the function is left, so it also spans the taking back and the removal of the
    // older files.
    const platform::signals_held held;
    try {
        // Every file gets its temporary name before the first target is touched, so a failure in
        // this round leaves the older files where they are.
        for (pending_output& file : files_) {
            file.name_temporarily();
        }
        for (pending_output& file : files_) {
            file.put_in_place();
        }
        write_folders_through();
    } catch (failure& failed) {
        // Caught by reference, so the notes added here are part of the failure that is thrown on.
        for (pending_output& file : files_) {
            file.take_back(failed.message);
        }
        discard(failed.message);
        throw;
    }
    std::vector<imposer::user_text> warnings;
    for (pending_output& file : files_) {
        const std::vector<imposer::user_text> about_file = file.forget_older();
        warnings.insert(warnings.end(), about_file.begin(), about_file.end());
    }
    return warnings;
}

void pending_outputs::write_folders_through()
{
    const std::string* written = nullptr;
    for (pending_output& file : files_) {
        // Compares with the folder written last: for files in a, a and b, two folders are written
        // through.
        if (written == nullptr || file.folder() != *written) {
            file.write_folder_through();
            written = &file.folder();
        }
    }
}

void pending_outputs::discard(imposer::user_text& told)
{
    for (pending_output& file : files_) {
        file.discard(told);
    }
}

std::string output_prefix(const std::string& by_default, const std::string& given)
{
    if (given.empty()) {
        return by_default;
    }
    // With a default of "docs/a-heft", "out/" gives "out/a-heft", as does "out" when it is an
    // existing folder; otherwise "x.pdf" gives "x". The empty prefix is dealt with first, because
    // back() needs a character.
    if (folder_separators.find(given.back()) != std::string_view::npos) {
        return given + name_of(by_default);
    }
    if (platform::status_of(given).kind == platform::file_kind::folder) {
        return given + folder_separators.front() + name_of(by_default);
    }
    return std::string(imposer::without_pdf_extension(given));
}

} // namespace bogenlauf::pdf
