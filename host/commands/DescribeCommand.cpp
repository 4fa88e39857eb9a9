/*
 * Runs the describe command inside a host session: it loads the requested bundle, describes its
 * plug-ins in the one named context (or with an empty context list when none is given), creates
 * and destroys instances, unloads, and returns the plug-ins as JSON for runSessionCommand to
 * report.
 */
#include "commands/DescribeCommand.h"

#include <vector>

#include "commands/DescriptionJson.h"
#include "commands/SessionCommand.h"
#include "library/ContextNames.h"

namespace ofxhost {

int runDescribe(const DescribeRequest& request, std::ostream& out, std::ostream& err) {
    const auto steps = [&](HostSession& session, std::vector<std::string>&) {
        std::vector<std::string> contexts;
        if (request.context) {
            contexts.push_back(contextFromShortName(*request.context));
        }
        session.load(request.bundle);
        session.describe(contexts);
        session.createAndDestroyInstances();
        session.unload();
        return descriptionJson(session.plugins());
    };
    return runSessionCommand(request.options, out, err, steps);
}

}  // namespace ofxhost
