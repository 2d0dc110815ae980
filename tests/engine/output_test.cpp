#include "engine/output.h"

#include <gtest/gtest.h>

#include <string>

namespace pralo {
namespace {

TEST(line_writer, ends_lines_as_chosen_and_hands_them_on_at_flush) {
    string_sink sink;
    line_writer out(sink);
    out.write_line("a");
    out.set_line_end(line_end::crlf);
    out.write_text("b\n\nc\n");
    out.write_line("");
    EXPECT_EQ(sink.text, "");
    EXPECT_TRUE(out.flush());
    EXPECT_EQ(sink.text, "a\nb\r\n\r\nc\r\n\r\n");
}

TEST(line_writer, drops_everything_after_a_failed_write) {
    class refusing : public output_sink {
      public:
        bool write(std::string_view) override {
            ++calls;
            return false;
        }
        int calls = 0;
    } sink;
    line_writer out(sink);
    out.write_line("a");
    EXPECT_FALSE(out.flush());
    EXPECT_TRUE(out.failed());
    out.write_line("b");
    EXPECT_FALSE(out.flush());
    EXPECT_EQ(sink.calls, 1);
}

}  // namespace
}  // namespace pralo
