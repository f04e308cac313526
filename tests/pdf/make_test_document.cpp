// Writes a test document for the tests that are not written in C++ (the
// browser page's): pages of A4 and Letter, the second turned by 90 degrees
// and the third seen through a crop box, so that every kind of placing is in
// it; with --password, encrypted so that it opens with that password only.
//   make_test_document PATH PAGES [--password PASSWORD]
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "test_document.hpp"

namespace {

// Writes the document at `plain` encrypted to `path`.
void encrypt(const std::string& plain, const std::string& path, const std::string& password)
{
    QPDF document;
    document.processFile(plain.c_str());
    QPDFWriter writer(document, path.c_str());
    // Deterministic IDs are not made for encrypted files; qpdf's fixed test
    // ID keeps the document the same from run to run all the same.
    writer.setStaticID(true);
    writer.setR6EncryptionParameters(password.c_str(), password.c_str(), true, true, true, true, true, true,
                                     qpdf_r3p_full, true);
    writer.write();
}

} // namespace

int main(int argument_count, char** arguments)
{
    using namespace bogenlauf::testing;
    const bool encrypted = argument_count == 5 && std::string_view(arguments[3]) == "--password";
    if (argument_count != 3 && !encrypted) {
        static_cast<void>(std::fputs("usage: make_test_document PATH PAGES [--password PASSWORD]\n", stderr));
        return 1;
    }
    try {
        const std::string path = arguments[1];
        const std::string plain = encrypted ? path + ".plain" : path;
        make_document(plain, std::stoi(arguments[2]), {{a4, letter}, {{2, 90}}, {3}});
        if (encrypted) {
            encrypt(plain, path, arguments[4]);
            static_cast<void>(std::remove(plain.c_str()));
        }
        return 0;
    } catch (const std::exception& error) {
        static_cast<void>(std::fprintf(stderr, "make_test_document: %s\n", error.what()));
        return 2;
    }
}
