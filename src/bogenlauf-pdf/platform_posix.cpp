/*
 * Implements the file, stream and signal calls of the platform layer on POSIX. A new_file starts
 * without a name where O_TMPFILE works and otherwise under a temporary one; it is written,
 * optionally synced, closed under its temporary name and then renamed to its target. While a
 * new_file has a temporary name, a slot in temporary_names points to it, so that the signal
 * handler can unlink the file. Errors travel as errno values, which is why errno is cleared before
 * stdio calls and saved before any call that could overwrite it.
 */
#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>

#include "bogenlauf-pdf/platform.hpp"
#include "bogenlauf-pdf/platform_calls.hpp"
#include "bogenlauf-pdf/temporary_names.hpp"

namespace bogenlauf::pdf::platform {

const std::string_view folder_separators = "/";

namespace {

// The temporary files of the run, for the signal handler: a run has at most
// two outputs.
constexpr std::size_t temporary_slots = 4;
// The slots point into the strings of the new_file objects and own nothing. Such a string must not
// be changed or destroyed while its slot is taken; that new_file can be neither copied nor moved
// helps to keep this.
std::array<std::atomic<const char*>, temporary_slots> temporary_names{};

void take_slot(const std::string& name)
{
    for (std::atomic<const char*>& slot : temporary_names) {
        // A failed exchange overwrites expected with what the slot holds, so it is set afresh for
        // every slot.
        const char* expected = nullptr;
        if (slot.compare_exchange_strong(expected, name.c_str())) {
            return;
        }
    }
}

void free_slot(const std::string& name)
{
    for (std::atomic<const char*>& slot : temporary_names) {
        // Found by the pointer, not by the text: it must be the same, unchanged string that
        // take_slot() was given.
        const char* expected = name.c_str();
        if (slot.compare_exchange_strong(expected, nullptr)) {
            return;
        }
    }
}

extern "C" void remove_temporary_files_and_end(int signal_number)
{
    for (std::atomic<const char*>& name : temporary_names) {
        // Exchanging empties the slot in the same step, so a second signal arriving meanwhile does
        // not unlink the same name again.
        const char* path = name.exchange(nullptr);
        if (path != nullptr) {
            unlink(path);
        }
    }
    // With the default action back in place, the raised signal ends the program, and its parent
    // sees that a signal ended it.
    static_cast<void>(std::signal(signal_number, SIG_DFL));
    static_cast<void>(std::raise(signal_number));
}

constexpr std::array ending_signals = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

const char* folder_path(const std::string& folder)
{
    // open() fails with ENOENT on an empty path, so the current folder has to be spelt out.
    return folder.empty() ? "." : folder.c_str();
}

int created_new(const std::string& path, mode_t mode)
{
    // O_EXCL makes the call fail with EEXIST where the name is taken, even by a symbolic link, so
    // an existing file is never opened or cut short.
    return allowed(call::create_named) ? open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode) : -1;
}

int created_under_temporary_name(const std::string& folder, std::string& name)
{
    int descriptor = -1;
    const int error = under_free_temporary_name(folder, name, [&](const std::string& tried) {
        descriptor = created_new(tried, 0666);
        return descriptor >= 0;
    });
    // The caller gets only a descriptor, so the reason for a -1 is passed on in errno.
    errno = error;
    return descriptor;
}

bool linked(const std::string& path, const std::string& second_name)
{
    return allowed(call::link) && link(path.c_str(), second_name.c_str()) == 0;
}

int removed(const std::string& path)
{
    return allowed(call::remove) && unlink(path.c_str()) == 0 ? 0 : errno;
}

#ifdef O_TMPFILE
int created_without_name(const std::string& folder)
{
    // O_EXCL is left out on purpose of the later step: with O_TMPFILE it would forbid giving the
    // file a name by linkat().
    return allowed(call::create_unnamed) ? open(folder_path(folder), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666) : -1;
}

bool without_name_is_refused(int error)
{
    // EISDIR: a kernel that does not know O_TMPFILE takes it for a folder.
    return error == EOPNOTSUPP || error == EISDIR;
}

// Linking a file without a name: through /proc, which needs no privilege,
// else by its descriptor, which needs the right to find any file.
bool link_descriptor(int descriptor, const std::string& name)
{
    const std::string by_proc = "/proc/self/fd/" + std::to_string(descriptor);
    if (allowed(call::name_by_proc) &&
        linkat(AT_FDCWD, by_proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return true;
    }
    // ENOENT is what a missing /proc gives. Other errors, such as EEXIST for a taken name, go back
    // to the caller in errno.
    return errno == ENOENT && allowed(call::name_by_descriptor) &&
           linkat(descriptor, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
}
#else
int created_without_name(const std::string& /*folder*/)
{
    errno = EOPNOTSUPP;
    return -1;
}

bool without_name_is_refused(int /*error*/)
{
    // Sends new_file straight on to a temporary name, so link_descriptor() is not needed in this
    // build.
    return true;
}

bool link_descriptor(int /*descriptor*/, const std::string& /*name*/)
{
    errno = EOPNOTSUPP;
    return false;
}
#endif

int error_or_input_output_error()
{
    // A stdio call may fail without setting errno; returning that 0 would read as success.
    return errno != 0 ? errno : EIO;
}

} // namespace

void stand_in_for_closed_standard_streams()
{
    // In ascending order, because open() gives the lowest free number: with the lower streams in
    // place it normally is the very one that is missing, and dup2() is needed only where it is
    // not.
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(descriptor, F_GETFD) >= 0 || errno != EBADF) {
            continue;
        }
        // Opened for the other direction, so that any use of it fails.
        const int stand_in = open("/dev/null", descriptor == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (stand_in >= 0 && stand_in != descriptor) {
            dup2(stand_in, descriptor);
            close(stand_in);
        }
    }
}

namespace {

bool locale_is_utf8()
{
    // Only the character set: numbers in the files stay as PDF writes them.
    const char* const locale = std::setlocale(LC_CTYPE, "");
    return locale != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

} // namespace

bool shows_umlauts(std::FILE* /*stream*/)
{
    // The locale is set and looked at on the first call only; later calls reuse the answer.
    static const bool utf8 = locale_is_utf8();
    return utf8;
}

int write_text(std::FILE* stream, std::string_view text)
{
    errno = 0;
    // fprintf, which _FORTIFY_SOURCE checks: the program's one checked call,
    // by which lintian tells that it is hardened.
    if (std::fprintf(stream, "%.*s", static_cast<int>(text.size()), text.data()) >= 0 && std::fflush(stream) == 0) {
        return 0;
    }
    return error_or_input_output_error();
}

namespace {

file_status status_from(const struct stat& status)
{
    const file_kind kind = S_ISREG(status.st_mode)   ? file_kind::regular
                           : S_ISDIR(status.st_mode) ? file_kind::folder
                                                     : file_kind::other;
    return {kind, static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// The time of the last change of the file's data, in nanoseconds.
std::uint64_t change_time(const struct stat& status)
{
    constexpr std::uint64_t nanoseconds_per_second = 1'000'000'000;
    // 2 s and 5 ns give 2000000005. The value is only compared for equality.
    return static_cast<std::uint64_t>(status.st_mtim.tv_sec) * nanoseconds_per_second +
           static_cast<std::uint64_t>(status.st_mtim.tv_nsec);
}

} // namespace

file_status status_of(const std::string& path)
{
    struct stat status {};
    // stat() follows symbolic links, so a link and its target give the same device and number.
    return stat(path.c_str(), &status) == 0 ? status_from(status) : file_status{};
}

file_to_read::file_to_read(const std::string& path) : handle_(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
{
    if (handle_ < 0) {
        error_ = errno;
        return;
    }
    struct stat status {};
    if (fstat(static_cast<int>(handle_), &status) != 0) {
        error_ = errno;
        // The descriptor stays open here; the destructor closes it.
        return;
    }
    status_ = status_from(status);
    size_ = static_cast<std::uint64_t>(status.st_size);
    changed_at_ = change_time(status);
}

bool file_to_read::changed_since_opened() const
{
    struct stat status {};
    return fstat(static_cast<int>(handle_), &status) != 0 || static_cast<std::uint64_t>(status.st_size) != size_ ||
           change_time(status) != changed_at_;
}

file_to_read::~file_to_read()
{
    if (handle_ >= 0) {
        close(static_cast<int>(handle_));
    }
}

int file_to_read::read_at(std::uint64_t offset, char* into, std::size_t length, std::size_t& got) const
{
    got = 0;
    while (got < length) {
        const ssize_t read_now =
            pread(static_cast<int>(handle_), into + got, length - got, static_cast<off_t>(offset + got));
        // pread() is given its position and moves no shared one, so threads can read at once. It
        // may also give less than asked, hence the loop: asking for 100 bytes where 60 are left
        // reads 60, then 0, and ends with got at 60 and no error.
        if (read_now < 0 && errno == EINTR) {
            continue;
        }
        if (read_now < 0) {
            return errno;
        }
        if (read_now == 0) {
            break;
        }
        got += static_cast<std::size_t>(read_now);
    }
    return 0;
}

new_file::new_file(std::string folder) : folder_(std::move(folder))
{
    int descriptor = created_without_name(folder_);
    if (descriptor < 0 && without_name_is_refused(errno)) {
        descriptor = created_under_temporary_name(folder_, temporary_name_);
        if (descriptor >= 0) {
            // From here on an ending signal removes the file, once the handler is installed.
            take_slot(temporary_name_);
        }
    }
    if (descriptor < 0) {
        error_ = errno;
        return;
    }
    stream_ = fdopen(descriptor, "wb");
    if (stream_ == nullptr) {
        // Saved before close(), which may change errno. A temporary name already given is removed
        // by the destructor.
        error_ = errno;
        close(descriptor);
    }
}

new_file::~new_file()
{
    if (stream_ != nullptr) {
        static_cast<void>(std::fclose(stream_));
    }
    // Empty after a successful rename_to(), so the finished file stays. A file that never got a
    // name vanishes when it is closed.
    if (!temporary_name_.empty()) {
        static_cast<void>(removed(temporary_name_));
        forget_temporary_name();
    }
}

void new_file::forget_temporary_name()
{
    // The slot is freed first: clear() changes the very text that the signal handler would read
    // through it.
    free_slot(temporary_name_);
    temporary_name_.clear();
}

int new_file::write(std::string_view bytes)
{
    errno = 0;
    // Success may mean only that the bytes are in the buffer; a full disk can show up in a later
    // write, in write_through() or on closing.
    return std::fwrite(bytes.data(), 1, bytes.size(), stream_) == bytes.size() ? 0 : error_or_input_output_error();
}

int new_file::write_through()
{
    errno = 0;
    // The order matters: fflush() hands the buffer to the system, and fsync() can write only what
    // the system already has.
    return std::fflush(stream_) == 0 && allowed(call::sync_file) && fsync(fileno(stream_)) == 0
               ? 0
               : error_or_input_output_error();
}

int new_file::close_under_temporary_name()
{
    // A file without a name must be linked while it is open, as closing it would discard it. If
    // that fails, the stream stays open for remove() or the destructor.
    if (temporary_name_.empty()) {
        const int descriptor = fileno(stream_);
        const int error = under_free_temporary_name(
            folder_, temporary_name_, [&](const std::string& tried) { return link_descriptor(descriptor, tried); });
        if (error != 0) {
            return error;
        }
        take_slot(temporary_name_);
    }
    errno = 0;
    const bool closed = std::fclose(stream_) == 0;
    // fclose() gives up the stream even when it fails, so it must not be closed again.
    stream_ = nullptr;
    return closed ? 0 : error_or_input_output_error();
}

int new_file::rename_to(const std::string& target)
{
    if (const int error = rename_file(temporary_name_, target); error != 0) {
        // The temporary name is kept on failure, so the file can still be removed under it.
        return error;
    }
    forget_temporary_name();
    return 0;
}

int new_file::remove()
{
    if (stream_ != nullptr) {
        static_cast<void>(std::fclose(stream_));
        stream_ = nullptr;
    }
    const int error = temporary_name_.empty() ? 0 : removed(temporary_name_);
    // Forgotten even when removing failed, so the destructor does not try again.
    forget_temporary_name();
    return error;
}

int keep_aside(const std::string& path, const std::string& folder, std::string& aside)
{
    const int error =
        under_free_temporary_name(folder, aside, [&](const std::string& tried) { return linked(path, tried); });
    // After a link the file is still at path as well; with ENOENT there was nothing to keep. Other
    // errors lead to the move below, after which path is free until something is put there.
    if (error == 0 || error == ENOENT) {
        return error;
    }
    // No hard links here: the file moves aside, onto a name made free for it.
    int placeholder = -1;
    const int no_name = under_free_temporary_name(folder, aside, [&](const std::string& tried) {
        // Creating an empty file reserves the name, which the rename then replaces in one step.
        placeholder = created_new(tried, 0600);
        return placeholder >= 0;
    });
    if (no_name != 0) {
        return no_name;
    }
    close(placeholder);
    if (const int moving = rename_file(path, aside); moving != 0) {
        // If the placeholder cannot be removed, aside keeps its name so that the caller learns
        // what is left.
        if (removed(aside) == 0) {
            aside.clear();
        }
        return moving;
    }
    return 0;
}

int rename_file(const std::string& from, const std::string& to)
{
    return allowed(call::rename) && std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int remove_file(const std::string& path)
{
    return removed(path);
}

int write_folder_through(const std::string& folder)
{
    const int descriptor = open(folder_path(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return 0;
    }
    // The result is taken before close() can change errno.
    int error = allowed(call::sync_folder) && fsync(descriptor) == 0 ? 0 : errno;
    close(descriptor);
    // EINVAL: a file system that keeps its folders in no way that fsync
    // could write through.
    if (error == EINVAL) {
        error = 0;
    }
    return error;
}

void remove_temporary_files_on_signals()
{
    for (const int signal_number : ending_signals) {
        // A signal ignored from the start, as nohup ignores SIGHUP or a
        // caller SIGPIPE, stays ignored: the run is not to end by it.
        struct sigaction current {};
        if (sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
            static_cast<void>(std::signal(signal_number, remove_temporary_files_and_end));
        }
    }
    // With this signal ignored, a write past the limit fails with EFBIG, which reaches the caller
    // like any other write error.
    static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
}

namespace {

sigset_t ending_signal_set()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal_number : ending_signals) {
        sigaddset(&set, signal_number);
    }
    return set;
}

} // namespace

signals_held::signals_held()
{
    const sigset_t held = ending_signal_set();
    // A signal arriving now stays pending and takes effect when the destructor unblocks it.
    sigprocmask(SIG_BLOCK, &held, nullptr);
}

signals_held::~signals_held()
{
    const sigset_t held = ending_signal_set();
    // Unblocks the signals whatever their state was before, so holds do not nest: the first one to
    // end releases them.
    sigprocmask(SIG_UNBLOCK, &held, nullptr);
}

} // namespace bogenlauf::pdf::platform
