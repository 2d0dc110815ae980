#include "driver/ordered_output.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace pralo {
namespace {

// The text of file `file`: `pieces` lines that name the file and the piece.
std::string piece_of(std::size_t file, int piece) {
    return "file " + std::to_string(file) + " piece " + std::to_string(piece) + "\n";
}

std::string text_of(std::size_t file, int pieces) {
    std::string text;
    for (int piece = 0; piece < pieces; ++piece) {
        text += piece_of(file, piece);
    }
    return text;
}

class failing_sink : public output_sink {
  public:
    bool write(std::string_view bytes) override {
        attempted += bytes.size();
        return false;
    }
    std::size_t attempted = 0;
};

// Writers that take the files from the last to the first, each on its own thread, so that
// every file but the first is ready before its turn. With `expected` set, each file is
// started first, as that long.
void write_backwards(ordered_output& ordered, std::size_t files, int pieces,
                     std::size_t expected = 0) {
    std::vector<std::thread> writers;
    for (std::size_t file = files; file-- > 0;) {
        writers.emplace_back([&ordered, file, pieces, expected] {
            if (expected > 0) {
                ordered.start(file, expected);
            }
            ordered_output::file_sink sink(ordered, file);
            for (int piece = 0; piece < pieces; ++piece) {
                sink.write(piece_of(file, piece));
            }
            ordered.close(file);
        });
    }
    std::vector<std::size_t> finished;
    ordered.write_in_order([&](std::size_t file) { finished.push_back(file); });
    for (std::thread& writer : writers) {
        writer.join();
    }
    for (std::size_t file = 0; file < files; ++file) {
        EXPECT_EQ(finished[file], file);
    }
}

TEST(ordered_output, writes_each_text_whole_and_in_file_order_within_the_budget) {
    struct example {
        std::size_t files;
        int pieces;
        std::size_t budget;
        std::size_t expected = 0;
    };
    for (const example& e : std::vector<example>{
             {1, 50, 100},
             {8, 200, 64},  // pieces of about 20 bytes: most writers wait for their turn
             {8, 200, 8},   // a budget smaller than one piece
             {8, 3, 1 << 20},
             {3, 0, 64},  // files without text
         }) {
        string_sink out;
        ordered_output ordered(out, e.files, e.budget);
        write_backwards(ordered, e.files, e.pieces);
        std::string expected;
        for (std::size_t file = 0; file < e.files; ++file) {
            expected += text_of(file, e.pieces);
        }
        EXPECT_EQ(out.text, expected) << e.files << " files, budget " << e.budget;
        // Those not due share the budget; the one due may hold as much again, or one piece.
        std::size_t longest_piece = piece_of(e.files, e.pieces).size();
        EXPECT_LE(ordered.peak_kept(), 2 * std::max(e.budget, longest_piece));
        EXPECT_FALSE(ordered.failed());
    }
}

TEST(ordered_output, after_a_failed_write_the_writers_still_finish) {
    failing_sink out;
    ordered_output ordered(out, 4, 64);
    write_backwards(ordered, 4, 100);
    EXPECT_TRUE(ordered.failed());
    EXPECT_GT(out.attempted, 0u);
    EXPECT_LT(out.attempted, text_of(0, 100).size() + 1);
}

}  // namespace
}  // namespace pralo
