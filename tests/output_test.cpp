// The writer formats exactly as printf does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "writer/output.hpp"

namespace bogenlauf {
namespace {

// Takes what the writer holds, without writing it anywhere.
std::string take_buffered()
{
    std::string text(output::buffer.data(), output::used);
    output::used = 0;
    return text;
}

std::string printf_text(std::int32_t value)
{
    std::array<char, 64> text{};
    const int length = std::snprintf(text.data(), text.size(), "%i|%3i|", value, value);
    return {text.data(), static_cast<std::size_t>(length)};
}

TEST(writer, formats_integers_as_printf_does)
{
    constexpr std::int32_t largest = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t smallest = std::numeric_limits<std::int32_t>::min();
    for (const std::int32_t value : {0, 1, 9, 10, 99, 100, 999, 1000, 1001, 9999, 10000, 12345, 99999, 100000,
                                     2147483644, largest, -1, -9, -10, -99, -100, -9999, -10000, smallest}) {
        print<"%i|%3i|">(value, value);
        EXPECT_EQ(take_buffered(), printf_text(value)) << value;
    }
}

TEST(writer, writes_literals_percent_signs_and_texts)
{
    print<"100%% <%s> %i%%">("Papier", std::int32_t{7});
    print_line<"">();
    print<"%s">("");
    EXPECT_EQ(take_buffered(), "100% <Papier> 7%\n");
}

// A text longer than the buffer goes out in pieces, here to /dev/null; what
// is left in the buffer is the text's tail and the rest of the template.
TEST(writer, passes_on_a_text_longer_than_the_buffer_in_pieces)
{
    static_cast<void>(std::fflush(stdout));
    const int saved_stdout = dup(STDOUT_FILENO);
    const int null_device = open("/dev/null", O_WRONLY);
    ASSERT_GE(null_device, 0);
    dup2(null_device, STDOUT_FILENO);
    const std::string long_text(output::capacity * 2 + 10, 'x');
    print<"%s|%3i">(long_text.c_str(), std::int32_t{5});
    const std::string left = take_buffered();
    static_cast<void>(std::fflush(stdout));
    dup2(saved_stdout, STDOUT_FILENO);
    close(saved_stdout);
    close(null_device);
    EXPECT_EQ(left, "xxxxxxxxxx|  5");
}

} // namespace
} // namespace bogenlauf
