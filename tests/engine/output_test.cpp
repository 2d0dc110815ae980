#include "engine/output.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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
    // Short lines written as runs, more than the buffer holds: none of them is handed on.
    const std::string padded(2 * line_writer::short_line, 'r');
    for (int i = 0; i < 5000; ++i) {
        out.write_readable_line(2, std::string_view(padded).substr(0, 30));
    }
    EXPECT_FALSE(out.flush());
    EXPECT_EQ(sink.calls, 1);
}

// Short lines written as runs, whose bytes past the line may be read: every length and
// indentation on both sides of the runs' size, with a buffer that holds many of them and one
// that holds less than the runs reach past its capacity, and either line end, give the bytes
// written, in order.
TEST(line_writer, writes_readable_lines_as_the_same_bytes) {
    class small_sink : public string_sink {
      public:
        explicit small_sink(std::size_t piece) : piece_(piece) {}
        std::size_t piece_size() const override { return piece_; }

      private:
        std::size_t piece_;
    };
    constexpr std::size_t runs = line_writer::short_line;
    std::string padded;
    for (std::size_t i = 0; i < 3 * runs; ++i) {
        padded += static_cast<char>('a' + i % 26);
    }
    for (auto [piece, end] :
         {std::pair{std::size_t{1} << 16, line_end::lf}, std::pair{std::size_t{100}, line_end::lf},
          std::pair{std::size_t{100}, line_end::crlf}}) {
        small_sink sink(piece);
        line_writer out(sink);
        out.set_line_end(end);
        const std::string_view ending = end == line_end::crlf ? "\r\n" : "\n";
        std::string expected;
        for (int round = 0; round < 20; ++round) {
            for (std::size_t size : {0u, 1u, 15u, 63u, 64u, 65u, 100u}) {
                for (std::size_t blanks : {0u, 1u, 40u, 63u, 64u, 65u}) {
                    std::string_view line = std::string_view(padded).substr(size % 7, size);
                    out.write_readable_line(blanks, line);
                    expected += std::string(blanks, ' ') + std::string(line) + std::string(ending);
                }
            }
        }
        EXPECT_TRUE(out.flush());
        EXPECT_EQ(sink.text, expected) << "piece size " << piece << ", line end " << ending.size();
    }
}

// A line longer than the buffer goes to the sink on its own, after what was buffered before it.
TEST(line_writer, hands_a_long_line_on_whole_and_in_order) {
    class recording : public output_sink {
      public:
        bool write(std::string_view bytes) override {
            pieces.emplace_back(bytes);
            return pieces.size() < refuse_at;
        }
        std::vector<std::string> pieces;
        std::size_t refuse_at = 100;
    } sink;
    const std::string long_line(1 << 17, 'x');
    line_writer out(sink);
    out.set_line_end(line_end::crlf);
    out.write_line("a");
    out.write_line(long_line);
    out.write_line("b");
    EXPECT_TRUE(out.flush());
    EXPECT_EQ(sink.pieces, (std::vector<std::string>{"a\r\n", long_line, "\r\n", "b\r\n"}));

    recording refusing;
    refusing.refuse_at = 1;
    line_writer failing(refusing);
    failing.write_line(long_line);
    failing.write_line("c");
    EXPECT_TRUE(failing.failed());
    EXPECT_FALSE(failing.flush());
    EXPECT_EQ(refusing.pieces.size(), 1u);
}

// Lines with blanks in front, of every length up to past the buffer, and text without a line
// end longer than the buffer: the sink gets the same bytes as written, in order, however the
// buffer was filled and flushed between them.
TEST(line_writer, keeps_blanks_and_text_in_order_across_flushes) {
    string_sink sink;
    line_writer out(sink);
    std::string expected;
    for (std::size_t size : {0u, 1u, 700u, 30000u, 65535u, 65536u, 70000u, 5u}) {
        for (std::size_t blanks : {0u, 3u, 40000u}) {
            std::string line(size, 'y');
            out.write_indented_line(blanks, line);
            expected += std::string(blanks, ' ') + line + "\n";
        }
    }
    const std::string piece(300000, 'z');
    out.write_text("a\n" + piece);
    expected += "a\n" + piece;
    out.write_line("b");
    expected += "b\n";
    EXPECT_TRUE(out.flush());
    EXPECT_EQ(sink.text, expected);
}

}  // namespace
}  // namespace pralo
