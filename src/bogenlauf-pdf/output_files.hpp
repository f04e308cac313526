// Outputs that appear whole or not at all: each is written to a new file in
// its target's folder and put in place only once every output of the run is
// complete. When putting one in place fails, those put there before are
// taken back and the older files of their names restored, so that the
// folders hold what they held before.
#pragma once

#include <list>
#include <string>
#include <string_view>

#include "bogenlauf-pdf/platform.hpp"
#include "imposer/booklet_maker.hpp"

namespace bogenlauf::pdf {

class pending_output {
public:
    // Creates the new file; throws a failure naming the target, or the
    // folder when that is missing. `in_document_folder`: the target lies
    // where the document does, and another place is only a -o away.
    pending_output(std::string target, bool in_document_folder);

    // Appends to the file; a failed write throws a failure.
    void write(std::string_view bytes);
    // Writes everything through to the disk.
    void complete();
    // Gives the completed file a temporary name next to its target.
    void name_temporarily();
    // Renames it to its target. With `keep_older` an older file of that
    // name is kept aside, for take_back().
    void put_in_place(bool keep_older);
    // Undoes put_in_place(): the older file is back, or none is there.
    void take_back();
    // Lets go of the older file once every output is in place.
    void forget_older();

private:
    [[noreturn]] void fail_writing(int error) const;

    std::string target_;
    std::string folder_;
    bool in_document_folder_;
    platform::new_file file_;
    std::string older_; // where the older file is kept aside
    bool placed_ = false;
};

// The imposer's files as pending outputs, put in place together.
class pending_outputs final : public imposer::output_sink {
public:
    // Outputs next to the document are the ones -o can send elsewhere.
    explicit pending_outputs(const std::string& document);

    void begin_file(const std::string& name) override;
    void write(std::string_view bytes) override;
    void end_file() override;

    // All files go to their targets, or none: a failure throws after
    // taking back those already there.
    void put_in_place();

private:
    std::string document_folder_;
    std::list<pending_output> files_;
};

// The prefix of the output names for -o `given` (empty: no -o, and the
// prefix is `by_default`): a folder, named with a trailing "/" or existing,
// takes the files under their default names; else a trailing ".pdf" of the
// prefix is dropped.
std::string output_prefix(const std::string& by_default, const std::string& given);

} // namespace bogenlauf::pdf
