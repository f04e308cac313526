// Outputs that appear whole or not at all: each is written to a temporary
// file in its target's folder and renamed into place only once every output
// of the run is complete. A failure or a signal removes the temporary files,
// and nothing that existed is replaced.
#pragma once

#include <cstdio>
#include <list>
#include <string>
#include <string_view>

#include "imposer/booklet_maker.hpp"

namespace bogenlauf::pdf {

class pending_output {
public:
    // Creates the temporary file; throws a failure naming the target.
    explicit pending_output(std::string target);
    pending_output(const pending_output&) = delete;
    pending_output& operator=(const pending_output&) = delete;
    pending_output(pending_output&&) = delete;
    pending_output& operator=(pending_output&&) = delete;
    // Removes the temporary file unless it was put in place.
    ~pending_output();

    // Appends to the file; a failed write throws a failure.
    void write(std::string_view bytes);
    // Writes everything through to the disk and closes the file.
    void complete();
    // Renames the completed file to its target.
    void put_in_place();

    [[nodiscard]] const std::string& target() const { return target_; }

private:
    void discard();

    std::string target_;
    std::string temporary_;
    int slot_ = -1; // where the signal handler finds the temporary name
    std::FILE* file_ = nullptr;
};

// The imposer's files as pending outputs, put in place together once the
// imposer has written them all.
class pending_outputs final : public imposer::output_sink {
public:
    void begin_file(const std::string& name) override;
    void write(std::string_view bytes) override;
    void end_file() override;

    void put_in_place();

private:
    std::list<pending_output> files_;
};

// From now on an interrupting or terminating signal removes the temporary
// files before it ends the program, and a file grown past its size limit
// makes the write fail instead of ending the program.
void remove_temporary_files_on_signals();

} // namespace bogenlauf::pdf
