/*
 * Runs one command's steps on a new HostSession and turns the result into output and an exit
 * status. Plug-in messages are echoed to `err`. Session warnings and then step warnings are
 * printed on success and on failure alike, followed by the JSON on `out` or an "error:" line on
 * `err`.
 */
#include "commands/SessionCommand.h"

#include <exception>
#include <ostream>

namespace ofxhost {

namespace {

void printWarnings(const std::vector<std::string>& warnings, std::ostream& err) {
    for (const std::string& warning : warnings) {
        err << "warning: " << warning << '\n';
    }
}

}  // namespace

int runSessionCommand(const HostOptions& options, std::ostream& out, std::ostream& err,
                      const SessionSteps& steps, int indent) {
    try {
        // A failure to construct the session is caught by the handlers below like any step failure
        // and returns 1.
        HostSession session(options);
        // What the plug-in posts belongs with the command's other diagnostics.
        session.host().messages().echoTo(err);
        std::vector<std::string> warnings;
        nlohmann::json result;
        try {
            result = steps(session, warnings);
        } catch (const std::exception&) {
            printWarnings(session.warnings(), err);
            printWarnings(warnings, err);
            throw;
        }
        printWarnings(session.warnings(), err);
        printWarnings(warnings, err);
        out << result.dump(indent) << '\n';
        return 0;
    } catch (const ResultError& error) {
        out << error.result().dump(indent) << '\n';
        err << "error: " << error.what() << '\n';
        return 1;
    } catch (const std::exception& error) {
        err << "error: " << error.what() << '\n';
        return 1;
    }
}

}  // namespace ofxhost
