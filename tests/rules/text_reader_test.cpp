#include "rules/text_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "rules/scan.h"
#include "support/trickle_source.h"

namespace pralo {
namespace {

using testing::trickle_source;

class failing_source : public byte_source {
  public:
    std::ptrdiff_t read(char*, std::size_t) override { return -1; }
};

TEST(normalise_line, follows_the_order_of_its_steps) {
    struct example {
        std::string raw;
        std::string line;
    };
    for (const example& e : std::vector<example>{
             {" \t \n", ""},
             {"\n", ""},
             {"  a\tb  \n", "a b"},
             {"\x01x\n", " x"},
             {"\t\x01x", " x"},
             {"a\x7F\n", "a"},
             {std::string("a\0b", 3), "a b"},
             {"\xE9t\xE9 \n", "\xE9t\xE9"},
             {"a\r\rb\r", "a  b"},
         }) {
        std::string line = "previous";
        normalise_line(e.raw, line);
        EXPECT_EQ(line, e.line) << e.raw;
    }
}

TEST(text_reader, keeps_the_raw_line_and_counts_its_length_plus_one) {
    string_source source("abc\n  x\t\ny");
    text_reader reader(source);
    std::string line;
    ASSERT_TRUE(reader.read_line(line));
    EXPECT_EQ(line, "abc");
    EXPECT_EQ(reader.raw_line(), "abc\n");
    EXPECT_EQ(reader.bytes_read(), 5u);
    ASSERT_TRUE(reader.read_line(line));
    EXPECT_EQ(line, "x");
    EXPECT_EQ(reader.raw_text(), "  x\t");
    ASSERT_TRUE(reader.read_line(line));
    EXPECT_EQ(line, "y");
    EXPECT_EQ(reader.raw_line(), "y");
    EXPECT_EQ(reader.bytes_read(), 5u + 6u + 2u);
    EXPECT_FALSE(reader.read_line(line));
    EXPECT_EQ(line, "y");
    EXPECT_EQ(reader.raw_line(), " ");
    EXPECT_TRUE(reader.at_end());
    EXPECT_FALSE(reader.failed());
}

TEST(text_reader, reads_a_long_line_whole_across_buffer_boundaries) {
    std::string long_line(300000, 'x');
    trickle_source source(long_line + "\r\nend\r\n", 7);
    text_reader reader(source);
    std::string line;
    ASSERT_TRUE(reader.read_line(line));
    EXPECT_EQ(line, long_line);
    EXPECT_EQ(reader.bytes_read(), 300002u);
    EXPECT_TRUE(reader.last_line_ended_crlf());
    ASSERT_TRUE(reader.read_line(line));
    EXPECT_EQ(reader.raw_line(), "end\n");
}

// The lines after one collected over two reads lie in the buffer again, and come out as they
// stand there, not as the collected one.
TEST(text_reader, reads_the_lines_after_a_collected_one_from_the_buffer) {
    std::string long_line(70000, 'x');
    trickle_source source(long_line + "\na\r\nb\n\nc", std::size_t{1} << 16);
    text_reader reader(source);
    ASSERT_TRUE(reader.read_raw_line());
    EXPECT_EQ(reader.raw_text(), long_line);
    for (std::string_view expected : {"a", "b", "", "c"}) {
        ASSERT_TRUE(reader.read_raw_line());
        EXPECT_EQ(reader.raw_text(), expected);
    }
    EXPECT_EQ(reader.bytes_read(), 70002u + 3u + 3u + 2u + 2u);
    EXPECT_EQ(reader.bytes_taken(), 70001u + 3u + 2u + 1u + 1u);
    EXPECT_FALSE(reader.read_raw_line());
    EXPECT_EQ(reader.raw_line(), " ");
    EXPECT_EQ(reader.raw_text(), " ");
    // The end of the stream takes no byte.
    EXPECT_EQ(reader.bytes_taken(), 70001u + 3u + 2u + 1u + 1u);
}

// Read whole in the buffer or collected over several reads, a line comes out the same.
TEST(text_reader, turns_only_a_cr_lf_pair_into_a_line_feed) {
    for (std::size_t step :
         {std::size_t{1}, std::size_t{2}, std::size_t{4}, std::size_t{1} << 16}) {
        SCOPED_TRACE(step);
        trickle_source source("a\r\nb\rc\n\r\r\nlast\r", step);
        text_reader reader(source);
        ASSERT_TRUE(reader.read_raw_line());
        EXPECT_EQ(reader.raw_line(), "a\n");
        EXPECT_TRUE(reader.last_line_ended_crlf());
        ASSERT_TRUE(reader.read_raw_line());
        EXPECT_EQ(reader.raw_line(), "b\rc\n");
        EXPECT_FALSE(reader.last_line_ended_crlf());
        ASSERT_TRUE(reader.read_raw_line());
        EXPECT_EQ(reader.raw_line(), "\r\n");
        EXPECT_TRUE(reader.last_line_ended_crlf());
        ASSERT_TRUE(reader.read_raw_line());
        EXPECT_EQ(reader.raw_text(), "last\r");
        EXPECT_EQ(reader.bytes_read(), 3u + 5u + 3u + 6u);
        EXPECT_FALSE(reader.read_raw_line());
        EXPECT_EQ(reader.raw_line(), " ");
    }
}

// Random texts of short and long lines, line feeds, CRs and CR LF pairs, read in pieces of
// many sizes, against a plain split: the lines read from the buffer and those collected over
// several reads come out alike, with their ends and counts.
TEST(text_reader, reads_random_texts_as_a_plain_split_does) {
    std::mt19937 random(7);
    const std::string pieces[] = {"\n", "\r", "\r\n", "x", "ab", "  ", "\t"};
    for (int round = 0; round < 200; ++round) {
        std::string text;
        auto parts = std::uniform_int_distribution<int>(0, 400)(random);
        for (int i = 0; i < parts; ++i) {
            text += pieces[std::uniform_int_distribution<std::size_t>(0, 6)(random)];
            if (std::uniform_int_distribution<int>(0, 60)(random) == 0) {
                text +=
                    std::string(std::uniform_int_distribution<std::size_t>(60, 70000)(random), 'y');
            }
        }
        std::size_t step = std::uniform_int_distribution<std::size_t>(1, 3)(random) == 1
                               ? std::uniform_int_distribution<std::size_t>(1, 9)(random)
                               : std::size_t{1} << 16;
        SCOPED_TRACE(::testing::Message() << "round " << round << " step " << step);
        trickle_source source(text, step);
        text_reader reader(source);
        std::uint64_t read = 0;
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = std::min(text.find('\n', at), text.size());
            bool line_feed = end < text.size();
            bool crlf = line_feed && end > at && text[end - 1] == '\r';
            std::string expected = text.substr(at, end - at - (crlf ? 1 : 0));
            at = end + (line_feed ? 1 : 0);
            read += expected.size() + (line_feed ? 1 : 0) + 1;
            ASSERT_TRUE(reader.read_raw_line());
            ASSERT_EQ(reader.raw_text(), expected);
            ASSERT_EQ(reader.raw_line(), expected + (line_feed ? "\n" : ""));
            ASSERT_EQ(reader.last_line_ended_crlf(), crlf);
            ASSERT_EQ(reader.bytes_read(), read);
            ASSERT_EQ(reader.bytes_taken(), at);
        }
        EXPECT_FALSE(reader.read_raw_line());
        EXPECT_EQ(reader.raw_line(), " ");
        EXPECT_EQ(reader.bytes_taken(), text.size());
    }
}

TEST(text_reader, tells_a_read_error_from_the_end) {
    failing_source source;
    text_reader reader(source);
    std::string line;
    EXPECT_FALSE(reader.read_line(line));
    EXPECT_TRUE(reader.failed());
}

}  // namespace
}  // namespace pralo
