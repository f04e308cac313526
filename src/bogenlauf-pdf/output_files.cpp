#include "bogenlauf-pdf/output_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "bogenlauf-pdf/failure.hpp"

namespace bogenlauf::pdf {

namespace {

// The names of the temporary files that exist, for the signal handler: a
// run has at most two outputs.
constexpr std::size_t temporary_slots = 4;
std::array<std::atomic<const char*>, temporary_slots> temporary_names{};

int take_slot(const char* name)
{
    for (std::size_t slot = 0; slot < temporary_slots; ++slot) {
        const char* expected = nullptr;
        if (temporary_names[slot].compare_exchange_strong(expected, name)) {
            return static_cast<int>(slot);
        }
    }
    return -1;
}

void free_slot(int slot)
{
    if (slot >= 0) {
        temporary_names[static_cast<std::size_t>(slot)] = nullptr;
    }
}

extern "C" void remove_temporary_files_and_end(int signal_number)
{
    for (std::atomic<const char*>& name : temporary_names) {
        const char* path = name.exchange(nullptr);
        if (path != nullptr) {
            unlink(path);
        }
    }
    static_cast<void>(std::signal(signal_number, SIG_DFL));
    static_cast<void>(std::raise(signal_number));
}

// The mode a newly created file gets from the umask, as any other program's
// output would; the temporary file starts readable by its owner only.
mode_t new_file_mode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666U & ~static_cast<unsigned>(mask));
}

std::string folder_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string name_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[noreturn]] void fail_writing(const std::string& target, int error)
{
    fail_on_file(target, "kann nicht geschrieben werden: " + file_error_reason(error));
}

} // namespace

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

pending_output::pending_output(std::string target)
    : target_(std::move(target)), temporary_(folder_of(target_) + "." + name_of(target_) + ".XXXXXX"),
      slot_(take_slot(temporary_.c_str()))
{
    const int descriptor = mkostemp(temporary_.data(), O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        free_slot(slot_);
        slot_ = -1;
        fail_writing(target_, error);
    }
    file_ = fdopen(descriptor, "wb");
    if (file_ == nullptr || fchmod(descriptor, new_file_mode()) != 0) {
        const int error = errno;
        if (file_ == nullptr) {
            close(descriptor);
        }
        discard();
        fail_writing(target_, error);
    }
}

pending_output::~pending_output()
{
    discard();
}

void pending_output::discard()
{
    if (file_ != nullptr) {
        static_cast<void>(std::fclose(file_));
        file_ = nullptr;
    }
    if (slot_ >= 0) {
        unlink(temporary_.c_str());
        free_slot(slot_);
        slot_ = -1;
    }
}

void pending_output::write(std::string_view bytes)
{
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        fail_writing(target_, errno);
    }
}

void pending_output::complete()
{
    errno = 0;
    const bool written = std::fflush(file_) == 0 && fsync(fileno(file_)) == 0;
    const int error = errno;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!written || !closed) {
        fail_writing(target_, written ? errno : error);
    }
}

void pending_output::put_in_place()
{
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        fail_writing(target_, errno);
    }
    free_slot(slot_);
    slot_ = -1;
}

void pending_outputs::begin_file(const std::string& name)
{
    as_sink([&] { files_.emplace_back(name); });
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
    for (pending_output& file : files_) {
        file.put_in_place();
    }
}

void remove_temporary_files_on_signals()
{
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        static_cast<void>(std::signal(signal_number, remove_temporary_files_and_end));
    }
    static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
}

} // namespace bogenlauf::pdf
