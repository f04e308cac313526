// Lists bogenlauf-pdf's table of options for the tests that are not written
// in C++ (the bash completion's): one line for each option, its short and
// its long name ("." for none), what follows it and, for a value that is one
// of a list of words, those words.
//   list_options
#include <cstdio>
#include <string>

#include "bogenlauf-pdf/options.hpp"

namespace {

const char* kind_name(bogenlauf::pdf::value_kind kind)
{
    using bogenlauf::pdf::value_kind;
    switch (kind) {
    case value_kind::none:
        return "switch";
    case value_kind::typed:
        return "typed";
    case value_kind::word:
        return "word";
    case value_kind::file_name:
        return "file_name";
    case value_kind::optional:
        return "optional";
    }
    return "?";
}

} // namespace

int main()
{
    for (const bogenlauf::pdf::option& listed : bogenlauf::pdf::every_option()) {
        const std::string letter = listed.letter == '\0' ? "." : std::string{'-', listed.letter};
        const std::string long_name = listed.long_name.empty() ? "." : "--" + std::string(listed.long_name);
        std::string words(listed.words);
        for (std::size_t comma = words.find(','); comma != std::string::npos; comma = words.find(',')) {
            words.erase(comma, 1);
        }
        std::printf("option %s %s %s %s\n", letter.c_str(), long_name.c_str(), kind_name(listed.value),
                    words.c_str());
    }
    return 0;
}
