// Outputs that appear whole or not at all: each is written to a new file in
// its target's folder and put in place only once every output of the run is
// complete. When putting one in place fails, those put there before are
// taken back and the older files of their names restored, so that the
// folders hold what they held before. Where a step of that fails too,
// nothing of the user's is lost: an older file that cannot be put back stays
// under its temporary name, and the failure's line says where, as it names
// every file of the run that could not be removed.
#pragma once

#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "bogenlauf-pdf/platform.hpp"
#include "imposer/booklet_maker.hpp"

namespace bogenlauf::pdf {

class pending_output {
public:
    // Creates the new file; throws a failure naming the target, or the
    // folder when that is missing. `in_document_folder`: the target lies
    // where the document does, and another place is only a -o away.
    pending_output(std::string target, bool in_document_folder);

    [[nodiscard]] const std::string& folder() const { return folder_; }

    // Appends to the file; a failed write throws a failure.
    void write(std::string_view bytes);
    // Writes everything through to the disk.
    void complete();
    // Gives the completed file a temporary name next to its target.
    void name_temporarily();
    // Renames it to its target, keeping an older file of that name aside
    // for take_back().
    void put_in_place();
    // Writes the names in the target's folder through to the disk.
    void write_folder_through();
    // Undoes put_in_place(), also one that failed half way: the older file
    // is back, or none is there. What cannot be undone is told in `told`.
    void take_back(imposer::user_text& told);
    // Removes what is left of the file under its temporary name; what
    // cannot be removed is told in `told`.
    void discard(imposer::user_text& told);
    // Lets go of the older file once every output is in place; gives the
    // warnings about what stays.
    std::vector<imposer::user_text> forget_older();

private:
    [[noreturn]] void fail_writing(int error) const;

    std::string target_;
    std::string folder_;
    bool in_document_folder_;
    platform::new_file file_;
    std::string older_;     // where the older file is kept aside
    std::string left_over_; // a name of the run that could not be removed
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
    // taking back those already there and removing the others. Gives the
    // warnings about older files that stay under their temporary names.
    std::vector<imposer::user_text> put_in_place();
    // Removes every file not in place; a failure's line is to tell what
    // cannot be removed.
    void discard(imposer::user_text& told);

private:
    // Once for each folder of the files.
    void write_folders_through();

    std::string document_folder_;
    std::list<pending_output> files_;
};

// The prefix of the output names for -o `given` (empty: no -o, and the
// prefix is `by_default`): a folder, named with a trailing "/" or existing,
// takes the files under their default names; else a trailing ".pdf" of the
// prefix is dropped.
std::string output_prefix(const std::string& by_default, const std::string& given);

} // namespace bogenlauf::pdf
