// A list of tokens that lines are compared with, letters in either case, with the bytes
// the tokens begin and end with: most words and line ends are ruled out by one look-up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/first_bytes.h"

namespace pralo {

class token_list {
  public:
    explicit token_list(const std::vector<std::string>& tokens) : tokens_(tokens) {
        for (const std::string& token : tokens) {
            firsts_.add_either_case(token);
            if (!token.empty()) {
                lasts_.add_either_case(std::string_view(token).substr(token.size() - 1));
            }
        }
    }
    const std::vector<std::string>& tokens() const { return tokens_; }
    bool may_begin(std::string_view text) const {
        return !text.empty() && firsts_.contains(text.front());
    }
    bool may_end(std::string_view text) const {
        return !text.empty() && lasts_.contains(text.back());
    }

  private:
    const std::vector<std::string>& tokens_;
    first_bytes firsts_;
    first_bytes lasts_;
};

}  // namespace pralo
