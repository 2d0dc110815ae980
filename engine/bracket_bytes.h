// The brackets that continued lines align to, as the bytes a line is searched for. Where
// every bracket is one byte, as ( ) [ ] are, the byte alone tells what it does.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/byte_finder.h"
#include "rules/style_settings.h"

namespace pralo {

class bracket_bytes {
  public:
    enum class role : std::uint8_t { none, opens, closes };

    explicit bracket_bytes(const std::vector<bracket_pair>& pairs) {
        for (const bracket_pair& pair : pairs) {
            starts_.add(pair.open);
            starts_.add(pair.close);
            single_bytes_ = single_bytes_ && pair.open.size() == 1 && pair.close.size() == 1;
            // The first pair that names a byte decides, the open before the close, as the
            // pairs are tried in their order.
            take(pair.open, role::opens);
            take(pair.close, role::closes);
        }
    }
    const byte_finder& starts() const { return starts_; }
    // Every open and close is one byte, so role_of() decides each byte found.
    bool single_bytes() const { return single_bytes_; }
    role role_of(char c) const { return roles_[static_cast<unsigned char>(c)]; }

  private:
    void take(const std::string& token, role what) {
        if (!token.empty() && roles_[static_cast<unsigned char>(token[0])] == role::none) {
            roles_[static_cast<unsigned char>(token[0])] = what;
        }
    }

    byte_finder starts_;
    std::array<role, 256> roles_{};
    bool single_bytes_ = true;
};

}  // namespace pralo
