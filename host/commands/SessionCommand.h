#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "library/HostError.h"
#include "library/HostOptions.h"
#include "library/HostSession.h"

namespace ofxhost {

// What an ofxhost command does with its session; it returns the JSON to print
// and may add warnings of its own to those of the session.
using SessionSteps =
    std::function<nlohmann::json(HostSession& session, std::vector<std::string>& warnings)>;

// A failure that still has a result to show: its JSON is printed before the
// error.
class ResultError : public HostError {
  public:
    ResultError(const std::string& message, nlohmann::json result)
        : HostError(message), _result(std::move(result)) {}

    const nlohmann::json& result() const { return _result; }

  private:
    nlohmann::json _result;
};

// Runs `steps` on a fresh session and prints their JSON on `out`, indented
// by `indent` (-1: on one line). Warnings go to `err` first, also when a step
// fails; a failure then follows as "error: ..." Returns the process exit
// status: 0, or 1 after a failure.
int runSessionCommand(const HostOptions& options, std::ostream& out, std::ostream& err,
                      const SessionSteps& steps, int indent = 2);

}  // namespace ofxhost
