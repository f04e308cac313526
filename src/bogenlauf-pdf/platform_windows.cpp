// Paths stay UTF-8 in the program and become UTF-16 only here, at the wide
// calls of Windows, so that every name Windows allows can be read and
// written, whatever the code page. Windows has no files without a name: a
// file being written has a short temporary name from the start, which the
// console's handler removes.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bogenlauf-pdf/platform.hpp"
#include "bogenlauf-pdf/platform_calls.hpp"
#include "bogenlauf-pdf/temporary_names.hpp"

namespace bogenlauf::pdf::platform {

const std::string_view folder_separators = "\\/";

namespace {

std::wstring wide(std::string_view text)
{
    if (text.empty()) {
        return {};
    }
    const int length = static_cast<int>(text.size());
    const int characters = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring converted(static_cast<std::size_t>(characters), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, converted.data(), characters);
    return converted;
}

// The errno value whose words fit the Windows error best.
int errno_value(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_NAME: // such as "*.pdf", which no shell of Windows expands
        return ENOENT;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_ACCESS_DENIED:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_CANNOT_MAKE:
    case ERROR_PRIVILEGE_NOT_HELD:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILE_TOO_LARGE:
        return EFBIG;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    case ERROR_SHARING_VIOLATION: // open in another program
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return EBUSY;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
        return EPIPE;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_CANT_RESOLVE_FILENAME:
        return ELOOP;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_TOO_MANY_LINKS:
        return EMLINK;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_INVALID_FUNCTION: // what FAT answers for a hard link
    case ERROR_NOT_SUPPORTED:
        return EOPNOTSUPP;
    default:
        return EIO;
    }
}

int last_error()
{
    return errno_value(GetLastError());
}

// For the calls given to under_free_temporary_name().
bool succeeded(BOOL result)
{
    if (result == 0) {
        errno = last_error();
        return false;
    }
    return true;
}

int removed(const std::string& path)
{
    return allowed(call::remove) && succeeded(DeleteFileW(wide(path).c_str())) ? 0 : errno;
}

// The C library gives EINVAL for the Windows errors that it has no errno
// value for, such as that of a pipe whose reader has left.
int c_library_error()
{
    if (errno == EINVAL) {
        return last_error();
    }
    return errno != 0 ? errno : EIO;
}

// Ends a lock's hold with the scope.
class lock_held {
public:
    explicit lock_held(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
    lock_held(const lock_held&) = delete;
    lock_held& operator=(const lock_held&) = delete;
    lock_held(lock_held&&) = delete;
    lock_held& operator=(lock_held&&) = delete;
    ~lock_held() { ReleaseSRWLockExclusive(&lock_); }

private:
    SRWLOCK& lock_;
};

// The temporary files of the run, for the console's handler, which runs on
// a thread of its own while the program goes on.
SRWLOCK temporary_files_lock = SRWLOCK_INIT;
std::vector<std::wstring> temporary_files;

// Held by signals_held, and taken by the handler before it removes
// anything.
SRWLOCK putting_in_place = SRWLOCK_INIT;

void list_temporary_file(const std::string& name)
{
    std::wstring file = wide(name);
    const lock_held held(temporary_files_lock);
    temporary_files.push_back(std::move(file));
}

void unlist_temporary_file(const std::string& name)
{
    const std::wstring file = wide(name);
    const lock_held held(temporary_files_lock);
    temporary_files.erase(std::remove(temporary_files.begin(), temporary_files.end(), file), temporary_files.end());
}

BOOL WINAPI remove_temporary_files_and_end(DWORD /*event*/)
{
    AcquireSRWLockExclusive(&putting_in_place);
    AcquireSRWLockExclusive(&temporary_files_lock);
    for (const std::wstring& file : temporary_files) {
        // A file still open goes when the program has ended and its handle
        // is closed: it was opened to allow that.
        DeleteFileW(file.c_str());
    }
    // At once: the C library's exit would wait for the locks that the
    // program's own thread holds.
    TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
    return TRUE;
}

HANDLE handle_of(std::FILE* stream)
{
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr): the C library keeps handles as integers.
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

bool is_console(HANDLE handle)
{
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

// In UTF-16, which the console shows in any code page, with the line ends
// a console expects.
int write_to_console(HANDLE console, std::string_view text)
{
    std::wstring lines;
    for (const wchar_t character : wide(text)) {
        if (character == L'\n') {
            lines += L'\r';
        }
        lines += character;
    }
    DWORD written = 0;
    if (WriteConsoleW(console, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr) == 0) {
        return last_error();
    }
    return written == lines.size() ? 0 : EIO;
}

file_status status_from(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileType(handle) != FILE_TYPE_DISK || GetFileInformationByHandle(handle, &information) == 0) {
        return {file_kind::other, 0, 0};
    }
    const file_kind kind =
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? file_kind::folder : file_kind::regular;
    const std::uint64_t number = (std::uint64_t{information.nFileIndexHigh} << 32U) | information.nFileIndexLow;
    return {kind, information.dwVolumeSerialNumber, number};
}

// Opens folders too, as POSIX does, so that they can be told apart.
HANDLE opened_to_look_at(const std::string& path, DWORD access)
{
    return CreateFileW(wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr): a handle kept as a number.
HANDLE as_handle(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

std::intptr_t as_number(HANDLE handle)
{
    return reinterpret_cast<std::intptr_t>(handle);
}
// NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr)

// The file's size and the time of the last write to it, in the system's
// ticks of 100 nanoseconds; false where they cannot be told.
bool size_and_write_time(HANDLE file, std::uint64_t& size, std::uint64_t& written)
{
    LARGE_INTEGER bytes{};
    FILETIME time{};
    if (GetFileSizeEx(file, &bytes) == 0 || GetFileTime(file, nullptr, nullptr, &time) == 0) {
        return false;
    }
    size = static_cast<std::uint64_t>(bytes.QuadPart);
    written = (std::uint64_t{time.dwHighDateTime} << 32U) | time.dwLowDateTime;
    return true;
}

// The console's handler may delete the file while it is open.
std::FILE* created_under_temporary_name(const std::string& folder, std::string& name)
{
    HANDLE file = INVALID_HANDLE_VALUE;
    const int error = under_free_temporary_name(folder, name, [&](const std::string& tried) {
        if (!allowed(call::create_named)) {
            return false;
        }
        file = CreateFileW(wide(tried).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            errno = last_error();
            return false;
        }
        return true;
    });
    if (error != 0) {
        errno = error;
        return nullptr;
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the C library keeps handles as integers.
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
    std::FILE* const stream = descriptor >= 0 ? _fdopen(descriptor, "wb") : nullptr;
    if (stream == nullptr) {
        const int failed = c_library_error();
        if (descriptor >= 0) {
            _close(descriptor);
        } else {
            CloseHandle(file);
        }
        static_cast<void>(removed(name));
        errno = failed;
    }
    return stream;
}

bool move_file(const std::string& from, const std::string& to, DWORD flags)
{
    return allowed(call::rename) &&
           succeeded(MoveFileExW(wide(from).c_str(), wide(to).c_str(), flags | MOVEFILE_WRITE_THROUGH));
}

} // namespace

void stand_in_for_closed_standard_streams()
{
    for (const int descriptor : {0, 1, 2}) {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr): the C library keeps handles as integers.
        auto* const handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
        if (handle != INVALID_HANDLE_VALUE && handle != nullptr && GetFileType(handle) != FILE_TYPE_UNKNOWN) {
            continue;
        }
        // Opened for the other direction, so that any use of it fails.
        const int stand_in = _wopen(L"NUL", descriptor == 0 ? _O_WRONLY : _O_RDONLY);
        if (stand_in >= 0 && stand_in != descriptor) {
            _dup2(stand_in, descriptor);
            _close(stand_in);
        }
    }
}

bool shows_umlauts(std::FILE* stream)
{
    return is_console(handle_of(stream));
}

int write_text(std::FILE* stream, std::string_view text)
{
    HANDLE handle = handle_of(stream);
    if (is_console(handle)) {
        return write_to_console(handle, text);
    }
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0) {
        return 0;
    }
    return c_library_error();
}

file_status status_of(const std::string& path)
{
    HANDLE file = opened_to_look_at(path, 0);
    if (file == INVALID_HANDLE_VALUE) {
        return {};
    }
    const file_status status = status_from(file);
    CloseHandle(file);
    return status;
}

file_to_read::file_to_read(const std::string& path) : handle_(as_number(opened_to_look_at(path, GENERIC_READ)))
{
    HANDLE file = as_handle(handle_);
    if (file == INVALID_HANDLE_VALUE) {
        error_ = last_error();
        return;
    }
    status_ = status_from(file);
    if (status_.kind == file_kind::regular && !size_and_write_time(file, size_, changed_at_)) {
        error_ = last_error();
    }
}

bool file_to_read::changed_since_opened() const
{
    std::uint64_t size = 0;
    std::uint64_t written = 0;
    return !size_and_write_time(as_handle(handle_), size, written) || size != size_ || written != changed_at_;
}

file_to_read::~file_to_read()
{
    if (as_handle(handle_) != INVALID_HANDLE_VALUE) {
        CloseHandle(as_handle(handle_));
    }
}

int file_to_read::read_at(std::uint64_t offset, char* into, std::size_t length, std::size_t& got) const
{
    constexpr std::size_t most_at_once = std::size_t{1} << 30U;
    got = 0;
    while (got < length) {
        // A position given with the read leaves the handle's own untouched.
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset + got);
        at.OffsetHigh = static_cast<DWORD>((offset + got) >> 32U);
        DWORD read_now = 0;
        const auto wanted = static_cast<DWORD>(std::min(length - got, most_at_once));
        if (ReadFile(as_handle(handle_), into + got, wanted, &read_now, &at) == 0) {
            return GetLastError() == ERROR_HANDLE_EOF ? 0 : last_error();
        }
        if (read_now == 0) {
            break;
        }
        got += read_now;
    }
    return 0;
}

new_file::new_file(std::string folder) : folder_(std::move(folder))
{
    stream_ = created_under_temporary_name(folder_, temporary_name_);
    if (stream_ == nullptr) {
        error_ = errno;
        return;
    }
    list_temporary_file(temporary_name_);
}

new_file::~new_file()
{
    if (stream_ != nullptr) {
        static_cast<void>(std::fclose(stream_));
    }
    if (!temporary_name_.empty()) {
        static_cast<void>(removed(temporary_name_));
        forget_temporary_name();
    }
}

void new_file::forget_temporary_name()
{
    unlist_temporary_file(temporary_name_);
    temporary_name_.clear();
}

int new_file::write(std::string_view bytes)
{
    errno = 0;
    return std::fwrite(bytes.data(), 1, bytes.size(), stream_) == bytes.size() ? 0 : c_library_error();
}

int new_file::write_through()
{
    errno = 0;
    if (std::fflush(stream_) != 0) {
        return c_library_error();
    }
    return allowed(call::sync_file) && succeeded(FlushFileBuffers(handle_of(stream_))) ? 0 : errno;
}

int new_file::close_under_temporary_name()
{
    errno = 0;
    const bool closed = std::fclose(stream_) == 0;
    stream_ = nullptr;
    return closed ? 0 : c_library_error();
}

int new_file::rename_to(const std::string& target)
{
    if (const int error = rename_file(temporary_name_, target); error != 0) {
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
    forget_temporary_name();
    return error;
}

int keep_aside(const std::string& path, const std::string& folder, std::string& aside)
{
    const std::wstring file = wide(path);
    const int error = under_free_temporary_name(folder, aside, [&](const std::string& tried) {
        return allowed(call::link) && succeeded(CreateHardLinkW(wide(tried).c_str(), file.c_str(), nullptr));
    });
    if (error == 0 || error == ENOENT) {
        return error;
    }
    // No hard links here (FAT): the file moves aside, onto a free name.
    return under_free_temporary_name(folder, aside, [&](const std::string& tried) { return move_file(path, tried, 0); });
}

int rename_file(const std::string& from, const std::string& to)
{
    return move_file(from, to, MOVEFILE_REPLACE_EXISTING) ? 0 : errno;
}

int remove_file(const std::string& path)
{
    return removed(path);
}

// MOVEFILE_WRITE_THROUGH has written the folder's names already.
int write_folder_through(const std::string& /*folder*/)
{
    return 0;
}

void remove_temporary_files_on_signals()
{
    SetConsoleCtrlHandler(remove_temporary_files_and_end, TRUE);
}

signals_held::signals_held()
{
    AcquireSRWLockExclusive(&putting_in_place);
}

signals_held::~signals_held()
{
    ReleaseSRWLockExclusive(&putting_in_place);
}

} // namespace bogenlauf::pdf::platform
