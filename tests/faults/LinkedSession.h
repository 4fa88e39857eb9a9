#pragma once

#include <memory>
#include <optional>
#include <string>

#include "LinkedEffect.h"
#include "LogCapture.h"
#include "library/EffectInstance.h"
#include "library/HostOptions.h"
#include "library/HostSession.h"

// A host session, with its own host options, that has the linked plug-in
// loaded and described, and makes instances of it set up as a test asks.
class LinkedSession {
  public:
    explicit LinkedSession(const ofxhost::HostOptions& options = {});

    // An instance in a project of the given size. Its log is this process's
    // own and at the debug level: some failures the render gets round are
    // logged there only.
    std::unique_ptr<ofxhost::EffectInstance> makeInstance(const ofxhost::ProjectSize& project,
                                                          const EffectSetup& setup);
    // What the plug-in logged since its latest instance was made.
    std::string log() const;

  private:
    ofxhost::HostSession _session;
    std::optional<LogCapture> _log;
};
