// Where the program's messages go: the message line of the screen, or standard error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pralo {

class message_sink {
  public:
    virtual ~message_sink() = default;
    virtual void message(std::string_view text) = 0;
};

// Keeps messages in order; used by tests and by callers that show them later.
class message_log : public message_sink {
  public:
    void message(std::string_view text) override { messages.emplace_back(text); }
    std::vector<std::string> messages;
};

// Ignores every message.
class null_messages : public message_sink {
  public:
    void message(std::string_view) override {}
};

}  // namespace pralo
