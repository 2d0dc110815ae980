#include "engine/output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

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

TEST(descriptor_sink, writes_every_byte_and_reports_a_full_device) {
    std::string path = ::testing::TempDir() + "pralo_output_XXXXXX";
    int descriptor = mkstemp(path.data());
    ASSERT_GE(descriptor, 0);
    std::string bytes(200000, 'x');
    bytes[5] = '\0';
    EXPECT_TRUE(descriptor_sink(descriptor).write(bytes));
    EXPECT_EQ(lseek(descriptor, 0, SEEK_END), static_cast<off_t>(bytes.size()));
    close(descriptor);
    unlink(path.c_str());

    int full = open("/dev/full", O_WRONLY);
    if (full < 0) {
        GTEST_SKIP() << "no /dev/full";
    }
    EXPECT_FALSE(descriptor_sink(full).write("x"));
    close(full);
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
