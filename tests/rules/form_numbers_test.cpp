#include "rules/form_numbers.h"

#include <gtest/gtest.h>

namespace pralo {
namespace {

TEST(valid_line_range, accepts_one_up_to_the_32_bit_limit) {
    struct example {
        const char* start;
        const char* stop;
        bool valid;
    };
    for (const example& e : std::vector<example>{
             {"1", "1", true},
             {"5", "3", false},
             {"0", "9", false},
             {"12abc", "40000", true},
             {" \t2", "2", true},
             {"1", "2147483647", true},
             {"1", "2147483648", false},
             {"1", "99999999999999999999", false},
             {"-1", "5", false},
             {"x", "5", false},
         }) {
        EXPECT_EQ(valid_line_range(e.start, e.stop).has_value(), e.valid)
            << e.start << " " << e.stop;
    }
    EXPECT_EQ(valid_line_range("12abc", "40000")->start_line, 12);
    EXPECT_EQ(valid_line_range("12abc", "40000")->stop_line, 40000);
}

TEST(valid_start_indent, accepts_zero_to_fifty_nine) {
    EXPECT_EQ(valid_start_indent("0"), 0);
    EXPECT_EQ(valid_start_indent("59"), 59);
    EXPECT_EQ(valid_start_indent("x"), 0);
    EXPECT_FALSE(valid_start_indent("60"));
    EXPECT_FALSE(valid_start_indent("-1"));
}

}  // namespace
}  // namespace pralo
