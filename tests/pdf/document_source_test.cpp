// A document that stops being readable while it is imposed: the imposer
// hands on the failure of its source as its result, wherever in the file
// the reading stops, also where another thread was reading; a file cut
// short after it was opened ends where it is cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <variant>

#include "imposer/booklet_maker.hpp"
#include "imposer/in_memory.hpp"
#include "pdf_test_support.hpp"

namespace bogenlauf::testing {
namespace {

const imposer::user_text read_failure = "doc.pdf: kann nicht gelesen werden: Ein-/Ausgabefehler";

// What `bytes` hold from `offset` on, at most `length` of them and none
// from `end` on, which is within them.
std::size_t copy_before(const std::string& bytes, std::uint64_t end, std::uint64_t offset, char* into,
                        std::size_t length)
{
    if (offset >= end) {
        return 0;
    }
    const auto from = static_cast<std::size_t>(offset);
    return bytes.copy(into, std::min(length, static_cast<std::size_t>(end) - from), from);
}

// The document's bytes, of which one part cannot be read.
class partly_unreadable final : public imposer::document_source {
public:
    partly_unreadable(std::string bytes, std::uint64_t from, std::uint64_t to)
        : bytes_(std::move(bytes)), from_(from), to_(to)
    {
    }

    [[nodiscard]] std::uint64_t size() const override { return bytes_.size(); }

    std::size_t read_at(std::uint64_t offset, char* into, std::size_t length) const override
    {
        if (offset < to_ && offset + length > from_) {
            throw imposer::imposing_failure{read_failure};
        }
        return copy_before(bytes_, bytes_.size(), offset, into, length);
    }

private:
    std::string bytes_;
    std::uint64_t from_;
    std::uint64_t to_;
};

struct unreadable_part {
    const char* where;
    double from; // shares of the file
    double to;
};

void PrintTo(const unreadable_part& part, std::ostream* os)
{
    *os << part.where;
}

class unreadable_document : public ::testing::TestWithParam<unreadable_part> {};

TEST_P(unreadable_document, fails_with_the_failure_of_its_source)
{
    scratch_folder folder;
    make_document(folder.path("doc.pdf"), 40);
    const std::string bytes = read_file(folder.path("doc.pdf"));
    const auto share = [&](double of) { return static_cast<std::uint64_t>(of * static_cast<double>(bytes.size())); };
    const auto source = std::make_shared<partly_unreadable>(bytes, share(GetParam().from), share(GetParam().to));

    for (const bool duplex : {false, true}) {
        imposer::imposing_settings settings;
        settings.output_prefix = "doc-heft";
        settings.duplex = duplex;
        imposer::memory_sink outputs;
        const imposer::imposing_result result = imposer::make_booklet("doc.pdf", source, settings, outputs);
        const auto* failed = std::get_if<imposer::imposing_failure>(&result);
        ASSERT_NE(failed, nullptr) << (duplex ? "-d" : "two passes");
        EXPECT_EQ(failed->message.spelled(imposer::spelling::ascii), read_failure.spelled(imposer::spelling::ascii));
        EXPECT_FALSE(failed->wrong_settings);
    }
}

INSTANTIATE_TEST_SUITE_P(parts, unreadable_document,
                         ::testing::Values(unreadable_part{"the cross-reference table at its end", 0.95, 1.0},
                                           unreadable_part{"the pages' content in its middle", 0.4, 0.6}),
                         [](const ::testing::TestParamInfo<unreadable_part>& part) {
                             return part.param.from > 0.9 ? std::string("end") : std::string("middle");
                         });

// The document's bytes up to `cut`, though its size is still the whole.
class cut_short final : public imposer::document_source {
public:
    cut_short(std::string bytes, std::size_t cut) : bytes_(std::move(bytes)), cut_(cut) {}

    [[nodiscard]] std::uint64_t size() const override { return bytes_.size(); }

    std::size_t read_at(std::uint64_t offset, char* into, std::size_t length) const override
    {
        return copy_before(bytes_, cut_, offset, into, length);
    }

private:
    std::string bytes_;
    std::size_t cut_;
};

TEST(cut_document, ends_where_it_is_cut)
{
    scratch_folder folder;
    make_document(folder.path("doc.pdf"), 40);
    const std::string bytes = read_file(folder.path("doc.pdf"));
    imposer::imposing_settings settings;
    settings.output_prefix = "doc-heft";
    imposer::memory_sink outputs;
    const imposer::imposing_result result =
        imposer::make_booklet("doc.pdf", std::make_shared<cut_short>(bytes, bytes.size() / 2), settings, outputs);
    const auto* failed = std::get_if<imposer::imposing_failure>(&result);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->message.spelled(imposer::spelling::ascii), "doc.pdf: ist beschaedigt und nicht lesbar");
}

} // namespace
} // namespace bogenlauf::testing
