/*
 * Reads the command line, carries out the one request it holds and turns what is thrown on the way
 * into a message and an exit status. Errors leave run() as exceptions, so its own result is always
 * 0.
 */
#include "bogenlauf-pdf/main.hpp"

#include "bogenlauf-pdf/failure.hpp"
#include "bogenlauf-pdf/make_booklet.hpp"
#include "bogenlauf-pdf/pdf_command_line.hpp"
#include "bogenlauf-pdf/platform.hpp"

namespace {

int run(int argument_count, const char* const* arguments)
{
    using namespace bogenlauf::pdf;
    const command_line read = read_pdf_command_line(argument_count, arguments);
    switch (read.what) {
    case request::help:
        write_to_standard_output(help_text());
        break;
    case request::version:
        write_to_standard_output("bogenlauf-pdf " BOGENLAUF_VERSION "\n");
        break;
    case request::impose:
        // Comes before the first output is begun, so that a signal midway finds the removal set
        // up.
        platform::remove_temporary_files_on_signals();
        make_booklet(read.documents, read.cover, read.settings);
        break;
    case request::test_print:
        platform::remove_temporary_files_on_signals();
        make_test_print(read.settings);
        break;
    }
    return 0;
}

} // namespace

int bogenlauf::pdf::run_program(int argument_count, const char* const* arguments)
{
    try {
        // Must precede every opening of a file: on POSIX a file could otherwise take a closed
        // stream's descriptor and receive its text.
        bogenlauf::pdf::platform::stand_in_for_closed_standard_streams();
        return run(argument_count, arguments);
    } catch (const bogenlauf::pdf::failure& failed) {
        bogenlauf::pdf::report(failed);
        return failed.status;
    } catch (const std::exception&) {
        bogenlauf::pdf::report({"nicht genug Speicher oder ein innerer Fehler"});
        return bogenlauf::pdf::status_failed;
    }
}
