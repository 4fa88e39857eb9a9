#pragma once

#include <iosfwd>
#include <mutex>
#include <string>
#include <vector>

namespace ofxhost {

// One message a plug-in sent through the message suite.
struct Message {
    std::string type;  // a kOfxMessage* string
    std::string id;
    std::string text;
    bool persistent = false;
};

// Every message of a session, in arrival order; each is also written to an
// error stream (the standard one unless told otherwise) so that people
// running the host see it.
class MessageLog {
  public:
    void add(Message message);
    std::vector<Message> messages() const;

    // Where later messages are written as they arrive; it must outlive their
    // arrival.
    void echoTo(std::ostream& stream);

    // How a message appears on an error stream: "message (TYPE): TEXT", the
    // type as one word ("error", "warning", ...), and a newline.
    static void print(const Message& message, std::ostream& stream);

  private:
    mutable std::mutex _lock;
    std::vector<Message> _messages;
    std::ostream* _echo = nullptr;
};

}  // namespace ofxhost
