// What bogenlauf-pdf needs of the operating system, declared once and
// implemented once per system: platform_posix.cpp for POSIX,
// platform_windows.cpp for Windows. Texts are UTF-8; paths are as the
// command line gave them, which on Windows is UTF-8 too. A call that fails
// gives the errno value of the failure (0 is success), which
// file_error_reason() puts into words.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace bogenlauf::pdf::platform {

// What ends a folder's name in a path; the first one joins them.
extern const std::string_view folder_separators;

// Gives each closed standard stream a stand-in on which every write fails:
// no file of the run can then take its number and receive the steps or the
// messages, and writing the steps fails as it would have.
void stand_in_for_closed_standard_streams();

// Whether text that write_text() writes on the stream, standard output or
// standard error, shows its umlauts there: in a UTF-8 locale; on Windows in
// a console.
bool shows_umlauts(std::FILE* stream);

// Writes the text on the stream and flushes it.
int write_text(std::FILE* stream, std::string_view text);

enum class file_kind { none, regular, folder, other };

struct file_status {
    file_kind kind = file_kind::none; // also when nothing can be found out
    // Together they tell whether two names are one file.
    std::uint64_t device = 0;
    std::uint64_t number = 0;
};

file_status status_of(const std::string& path);

// A file opened to be read where its reader asks, by any thread, if it is a
// regular one; opening it never waits for a writer: anything else, a pipe
// above all, is only looked at.
class file_to_read {
public:
    // error() tells whether the file could be opened.
    explicit file_to_read(const std::string& path);
    file_to_read(const file_to_read&) = delete;
    file_to_read& operator=(const file_to_read&) = delete;
    file_to_read(file_to_read&&) = delete;
    file_to_read& operator=(file_to_read&&) = delete;
    ~file_to_read();

    [[nodiscard]] int error() const { return error_; }
    [[nodiscard]] const file_status& status() const { return status_; }
    // The size it had when opened.
    [[nodiscard]] std::uint64_t size() const { return size_; }
    // Reads up to `length` bytes from `offset` on into `into`; `got` says
    // how many, fewer only at the end of the file.
    int read_at(std::uint64_t offset, char* into, std::size_t length, std::size_t& got) const;
    // Whether it was written to since it was opened, as its size and the
    // time of its last change tell, or can no longer be looked at: what was
    // read of it may then mix two versions.
    [[nodiscard]] bool changed_since_opened() const;

private:
    std::intptr_t handle_; // the system's for the open file
    file_status status_;
    std::uint64_t size_ = 0;
    std::uint64_t changed_at_ = 0; // in the system's own unit
    int error_ = 0;
};

// A file being written in a folder ("" is the current one). Where the
// system offers it, the file has no name until it is given one, so that a
// killed run leaves nothing behind; elsewhere it has a short temporary name
// from the start, which an interrupting signal removes.
class new_file {
public:
    // error() tells whether the file could be created.
    explicit new_file(std::string folder);
    new_file(const new_file&) = delete;
    new_file& operator=(const new_file&) = delete;
    new_file(new_file&&) = delete;
    new_file& operator=(new_file&&) = delete;
    // Removes whatever is left of the file.
    ~new_file();

    [[nodiscard]] int error() const { return error_; }
    int write(std::string_view bytes);
    // Writes the file through to the disk.
    int write_through();
    // Closes the file under a short temporary name in its folder.
    int close_under_temporary_name();
    // Renames the closed file to `target`, replacing any file of that name
    // in one step; the file is no longer this object's.
    int rename_to(const std::string& target);
    // The short temporary name the file has in its folder, or "".
    [[nodiscard]] const std::string& temporary_name() const { return temporary_name_; }
    // Closes and removes the file now instead of at the end; when removing
    // its temporary name fails, that is left to the caller to tell of.
    int remove();

private:
    void forget_temporary_name();

    std::string folder_;
    std::FILE* stream_ = nullptr;
    std::string temporary_name_;
    int error_ = 0;
};

// Keeps the file at `path` under a short temporary name of its folder as
// well, by a hard link, or where the file system has none by renaming it;
// ENOENT when there is no such file. `aside` is set on success, and on a
// failure that left an empty file of the attempt behind under that name.
int keep_aside(const std::string& path, const std::string& folder, std::string& aside);

// Renames the file `from` to `to`, replacing any file of that name in one
// step.
int rename_file(const std::string& from, const std::string& to);

int remove_file(const std::string& path);

// Writes the names in the folder through to the disk where the system asks
// for it, so that files renamed into it stay so after a power cut. A folder
// that cannot be opened for that, or whose file system does not do it,
// counts as written.
int write_folder_through(const std::string& folder);

// From now on an interrupting or terminating signal, or SIGPIPE, removes the
// temporary files before it ends the program, and a file grown past its size
// limit makes the write fail instead of ending the program. On Windows the
// console's Ctrl+C and Ctrl+Break, and its closing, do so.
void remove_temporary_files_on_signals();

// While it lives, those signals wait: files being put in place all go there
// or all go back first.
class signals_held {
public:
    signals_held();
    signals_held(const signals_held&) = delete;
    signals_held& operator=(const signals_held&) = delete;
    signals_held(signals_held&&) = delete;
    signals_held& operator=(signals_held&&) = delete;
    ~signals_held();
};

} // namespace bogenlauf::pdf::platform
