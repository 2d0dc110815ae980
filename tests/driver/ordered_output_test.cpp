#include "driver/ordered_output.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "support/memory_files.h"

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

std::string texts_of(std::size_t files, int pieces) {
    std::string text;
    for (std::size_t file = 0; file < files; ++file) {
        text += text_of(file, pieces);
    }
    return text;
}

// A file that keeps no text of its own while not due, as with --check, starts without
// waiting for the files before it; the texts still come out in file order.
TEST(ordered_output, a_file_that_expects_no_text_starts_before_the_files_before_it) {
    constexpr std::size_t files = 4;
    string_sink out;
    ordered_output ordered(out, files, 64);
    std::thread writer([&] { ordered.write_in_order([](std::size_t) {}); });
    std::promise<void> started;
    std::thread last([&] {
        ordered.start(files - 1, 0);
        started.set_value();
        ordered_output::file_sink(ordered, files - 1).write(piece_of(files - 1, 0));
        ordered.close(files - 1);
    });
    EXPECT_EQ(started.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    for (std::size_t file = 0; file + 1 < files; ++file) {
        ordered.start(file, 0);
        ordered_output::file_sink(ordered, file).write(piece_of(file, 0));
        ordered.close(file);
    }
    last.join();
    writer.join();
    EXPECT_EQ(out.text, texts_of(files, 1));
}

TEST(ordered_output, spills_what_does_not_fit_and_still_writes_each_text_whole_and_in_order) {
    struct example {
        const char* name;
        std::size_t budget;
        std::size_t expected;  // 0: the files are not started
        std::function<void(memory_files&)> scratch_trouble;
        bool spills;
    };
    auto none = [](memory_files&) {};
    for (const example& e : std::vector<example>{
             {"spills while writing", 64, 0, none, true},
             {"spills from the start", 64, 5000, none, true},
             {"a budget smaller than one piece", 8, 0, none, true},
             {"all fits: nothing spilled", 1 << 20, 2000, none, false},
             {"no scratch file can be made", 64, 5000,
              [](memory_files& files) { files.fail(file_step::create_scratch, EMFILE); }, false},
             {"no scratch write succeeds", 64, 0,
              [](memory_files& files) { files.fail(file_step::write, EIO); }, false},
             // The disk fills in the middle of a piece, of several files, at once.
             {"the scratch space fills up", 64, 5000,
              [](memory_files& files) { files.limit_scratch(7000); }, true},
             {"the scratch space fills up while writing", 64, 0,
              [](memory_files& files) { files.limit_scratch(3001); }, true},
         }) {
        memory_files scratch_space;
        e.scratch_trouble(scratch_space);
        string_sink out;
        ordered_output ordered(out, 8, e.budget, &scratch_space, 8);
        write_backwards(ordered, 8, 200, e.expected);
        EXPECT_EQ(out.text, texts_of(8, 200)) << e.name;
        EXPECT_FALSE(ordered.failed()) << e.name;
        EXPECT_EQ(scratch_space.scratch_bytes() > 0, e.spills) << e.name;
        // What is not spilled stays within the budget, as without scratch files.
        std::size_t longest_piece = piece_of(8, 200).size();
        EXPECT_LE(ordered.peak_kept(), 2 * std::max(e.budget, longest_piece)) << e.name;
    }
}

// Each scratch file holds a descriptor until its turn, so many files behind a slow first
// one must not take them all: the first one writes only once all others have finished or
// the scratch files are all taken.
TEST(ordered_output, keeps_a_bounded_number_of_scratch_files_open) {
    const std::size_t files = 60;
    const int limit = 20;
    memory_files scratch_space;
    string_sink out;
    ordered_output ordered(out, files, 64, &scratch_space, limit);
    std::atomic<std::size_t> finished{0};
    std::vector<std::thread> writers;
    for (std::size_t file = 0; file < files; ++file) {
        writers.emplace_back([&, file] {
            ordered.start(file, 1000);
            while (file == 0 && finished < files - 1 &&
                   scratch_space.scratch_files_open() < limit) {
                std::this_thread::yield();
            }
            ordered_output::file_sink sink(ordered, file);
            for (int piece = 0; piece < 10; ++piece) {
                sink.write(piece_of(file, piece));
            }
            ordered.close(file);
            ++finished;
        });
    }
    ordered.write_in_order([](std::size_t) {});
    for (std::thread& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(out.text, texts_of(files, 10));
    EXPECT_EQ(scratch_space.most_scratch_files_open(), limit);
}

// Files 1 and 2 spill while file 0 holds its turn; once they are written out, file 4 spills
// while file 3 is open, into one of their scratch files. At the end the idle ones go.
TEST(ordered_output, writes_over_scratch_files_that_were_written_out) {
    const std::size_t files = 5;
    memory_files scratch_space;
    string_sink out;
    ordered_output ordered(out, files, 64, &scratch_space, 8);
    std::atomic<std::size_t> written{0};
    std::atomic<bool> first_may_end{false};
    auto write_whole = [&](std::size_t file) {
        ordered_output::file_sink sink(ordered, file);
        for (int piece = 0; piece < 10; ++piece) {
            sink.write(piece_of(file, piece));
        }
    };
    std::thread first([&] {
        ordered.start(0, 1000);
        write_whole(0);
        while (!first_may_end) {
            std::this_thread::yield();
        }
        ordered.close(0);
    });
    std::thread others([&] {
        for (std::size_t file : {1, 2}) {
            ordered.start(file, 1000);
            write_whole(file);
            ordered.close(file);
        }
        first_may_end = true;
        while (written < 3) {
            std::this_thread::yield();
        }
        ordered.start(3, 0);
        ordered_output::file_sink due(ordered, 3);
        due.write(piece_of(3, 0));
        ordered.start(4, 1000);
        write_whole(4);
        ordered.close(4);
        for (int piece = 1; piece < 10; ++piece) {
            due.write(piece_of(3, piece));
        }
        ordered.close(3);
    });
    ordered.write_in_order([&](std::size_t) { ++written; });
    first.join();
    others.join();
    EXPECT_EQ(out.text, texts_of(files, 10));
    EXPECT_EQ(scratch_space.scratch_files_made(), 2);
    EXPECT_GE(scratch_space.scratch_bytes(), 3 * text_of(1, 10).size());
    EXPECT_EQ(scratch_space.scratch_files_open(), 2);
    ordered.drop_idle_scratch_files();
    EXPECT_EQ(scratch_space.scratch_files_open(), 0);
}

TEST(ordered_output, a_failed_output_drops_the_rest_of_the_spilled_text_too) {
    failing_sink out;
    memory_files scratch_space;
    ordered_output ordered(out, 4, 64, &scratch_space, 4);
    write_backwards(ordered, 4, 100, 3000);
    EXPECT_TRUE(ordered.failed());
    EXPECT_EQ(ordered.read_back_error(), 0);
    EXPECT_GT(scratch_space.scratch_bytes(), 0u);
    EXPECT_LT(out.attempted, text_of(0, 100).size() + 1);
}

TEST(ordered_output, a_scratch_file_that_cannot_be_read_back_fails_the_output) {
    string_sink out;
    memory_files scratch_space;
    scratch_space.fail(file_step::read_scratch, EIO);
    ordered_output ordered(out, 4, 64, &scratch_space, 4);
    write_backwards(ordered, 4, 100, 3000);
    EXPECT_TRUE(ordered.failed());
    EXPECT_EQ(ordered.read_back_error(), EIO);
    // The first file streamed whole. Which later file had to wait in a scratch file depends on
    // how the threads ran, but what came out is in order and nothing follows the lost text.
    std::string whole;
    for (std::size_t file = 0; file < 4; ++file) {
        whole += text_of(file, 100);
    }
    EXPECT_TRUE(out.text.starts_with(text_of(0, 100)));
    EXPECT_TRUE(whole.starts_with(out.text));
    EXPECT_LT(out.text.size(), whole.size());
}

}  // namespace
}  // namespace pralo
