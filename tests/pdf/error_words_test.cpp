// The failures of system calls that bogenlauf-pdf can meet read as German
// words, so that the user knows what to do; only the others as a number.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "bogenlauf-pdf/failure.hpp"

namespace bogenlauf::testing {
namespace {

std::string words_for(int error)
{
    return pdf::file_error_reason(error).spelled(imposer::spelling::ascii);
}

TEST(file_error_reason, has_words_for_every_error_of_reading_writing_and_renaming)
{
    for (const int error : {ENOENT, ENOTDIR, EACCES, EPERM, EROFS, ENOSPC, EDQUOT, EFBIG, EISDIR, ENAMETOOLONG, EIO,
                            ENOMEM, EBADF, EBUSY, EPIPE, EXDEV, ELOOP, EMFILE, ENFILE, ETXTBSY, EMLINK, EAGAIN, EEXIST,
                            ENXIO, ENODEV, EOPNOTSUPP, EOVERFLOW, ESTALE}) {
        EXPECT_EQ(words_for(error).find("Systemfehler"), std::string::npos) << error << ": " << words_for(error);
    }
    const std::string number = std::to_string(EDOM);
    EXPECT_EQ(words_for(EDOM), std::string("Systemfehler ").append(number));
}

} // namespace
} // namespace bogenlauf::testing
