#include "bogenlauf-pdf/output_files.hpp"

#include <cerrno>

#include "bogenlauf-pdf/failure.hpp"

namespace bogenlauf::pdf {

namespace {

using platform::folder_separators;

std::string folder_of(const std::string& path)
{
    const std::size_t separator = path.find_last_of(folder_separators);
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::string name_of(const std::string& path)
{
    const std::size_t separator = path.find_last_of(folder_separators);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// The folder as the user would write it: without separators at its end.
std::string shown_folder(const std::string& folder)
{
    const std::size_t last = folder.find_last_not_of(folder_separators);
    if (last == std::string::npos) {
        return folder.empty() ? "." : folder.substr(0, 1);
    }
    return folder.substr(0, last + 1);
}

bool refuses_writing(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// The imposer hands a failure of its sink on as its result.
template <typename Action>
void as_sink(Action action)
{
    try {
        action();
    } catch (const failure& failed) {
        throw imposer::imposing_failure{failed.message};
    }
}

} // namespace

pending_output::pending_output(std::string target, bool in_document_folder)
    : target_(std::move(target)), folder_(folder_of(target_)), in_document_folder_(in_document_folder),
      file_(folder_)
{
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

void pending_output::put_in_place(bool keep_older)
{
    if (keep_older) {
        const int error = platform::keep_aside(target_, folder_, older_);
        if (error != 0 && error != ENOENT) {
            fail_writing(error);
        }
    }
    if (const int error = file_.rename_to(target_); error != 0) {
        if (!older_.empty()) {
            platform::restore(older_, target_);
            older_.clear();
        }
        fail_writing(error);
    }
    placed_ = true;
}

void pending_output::take_back()
{
    if (!placed_) {
        return;
    }
    if (older_.empty()) {
        platform::remove_file(target_);
    } else {
        platform::restore(older_, target_);
        older_.clear();
    }
    placed_ = false;
}

void pending_output::forget_older()
{
    if (!older_.empty()) {
        platform::remove_file(older_);
        older_.clear();
    }
}

pending_outputs::pending_outputs(const std::string& document) : document_folder_(folder_of(document)) {}

void pending_outputs::begin_file(const std::string& name)
{
    as_sink([&] { files_.emplace_back(name, folder_of(name) == document_folder_); });
}

void pending_outputs::write(std::string_view bytes)
{
    as_sink([&] { files_.back().write(bytes); });
}

void pending_outputs::end_file()
{
    as_sink([&] { files_.back().complete(); });
}

void pending_outputs::put_in_place()
{
    const platform::signals_held held;
    for (pending_output& file : files_) {
        file.name_temporarily();
    }
    try {
        for (pending_output& file : files_) {
            // Nothing follows the last file that could fail and call it back.
            file.put_in_place(&file != &files_.back());
        }
    } catch (const failure&) {
        for (pending_output& file : files_) {
            file.take_back();
        }
        throw;
    }
    for (pending_output& file : files_) {
        file.forget_older();
    }
}

std::string output_prefix(const std::string& by_default, const std::string& given)
{
    if (given.empty()) {
        return by_default;
    }
    if (folder_separators.find(given.back()) != std::string_view::npos) {
        return given + name_of(by_default);
    }
    if (platform::status_of(given).kind == platform::file_kind::folder) {
        return given + folder_separators.front() + name_of(by_default);
    }
    return std::string(imposer::without_pdf_extension(given));
}

} // namespace bogenlauf::pdf
