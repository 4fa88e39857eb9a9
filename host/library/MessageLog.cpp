/*
 * Records plug-in messages in arrival order and writes each one as a line to the chosen stream,
 * standard error by default; one mutex covers both the list and the stream choice.
 */
#include "library/MessageLog.h"

#include <cstring>
#include <iostream>

#include "ofx/api/ofx_message.h"

namespace ofxhost {

namespace {

// The word a person reads for a message type; unknown types as they came.
std::string typeWord(const std::string& type) {
    // Maps OFX message type strings to words, compared by string content rather than by pointer.
    static const struct {
        const char* type;
        const char* word;
    } kWords[] = {{kOfxMessageFatal, "fatal"},     {kOfxMessageError, "error"},
                  {kOfxMessageWarning, "warning"}, {kOfxMessageMessage, "message"},
                  {kOfxMessageLog, "log"},         {kOfxMessageQuestion, "question"}};
    for (const auto& entry : kWords) {
        if (type == entry.type) {
            return entry.word;
        }
    }
    // An unlisted type is printed exactly as given.
    return type;
}

}  // namespace

void MessageLog::add(Message message) {
    std::lock_guard<std::mutex> lock(_lock);
    // Printing inside the lock keeps lines from concurrent adds whole, and in the same order as
    // they are stored.
    print(message, _echo != nullptr ? *_echo : std::cerr);
    _messages.push_back(std::move(message));
}

void MessageLog::echoTo(std::ostream& stream) {
    std::lock_guard<std::mutex> lock(_lock);
    _echo = &stream;
}

void MessageLog::print(const Message& message, std::ostream& stream) {
    stream << "message (" << typeWord(message.type) << "): " << message.text << '\n';
}

std::vector<Message> MessageLog::messages() const {
    std::lock_guard<std::mutex> lock(_lock);
    // Returns a copy, taken under the lock.
    return _messages;
}

}  // namespace ofxhost
