#include "driver/system_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pralo {
namespace {

TEST(calendar_text, gives_the_english_twenty_four_character_form) {
    const char* old_zone = std::getenv("TZ");
    std::string saved = old_zone != nullptr ? old_zone : "";
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(calendar_text(0), "Thu Jan 01 00:00:00 1970");
    EXPECT_EQ(calendar_text(951782400 + 9 * 3600 + 5 * 60 + 7), "Tue Feb 29 09:05:07 2000");
    if (old_zone != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    EXPECT_EQ(system_clock().time_text().size(), 24u);
}

}  // namespace
}  // namespace pralo
