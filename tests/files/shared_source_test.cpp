// One reading of a stream for two readers at their own pace.
#include "files/shared_source.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/trickle_source.h"

namespace pralo {
namespace {

std::string numbered_text(std::size_t size) {
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i) {
        text += std::to_string(i) + ' ';
    }
    text.resize(size);
    return text;
}

// One reader of a shared source, and what it took.
struct reader {
    explicit reader(byte_source& source) : end(source) {}
    byte_source& end;
    std::string taken;
    std::string buffer = std::string(1 << 17, '\0');

    // Reads up to `size` bytes; the count, or what the read gave.
    std::ptrdiff_t read(std::size_t size) {
        std::ptrdiff_t count = end.read(buffer.data(), std::min(size, buffer.size()));
        if (count > 0) {
            taken.append(buffer, 0, static_cast<std::size_t>(count));
        }
        return count;
    }
};

TEST(shared_source, both_readers_get_every_byte_and_only_the_distance_between_them_is_kept) {
    const std::string text = numbered_text(200000);
    std::mt19937 random(7);
    for (std::size_t step : {1u, 13u, 4096u, 1u << 20}) {
        testing::trickle_source source(text, step);
        shared_source shared(source);
        reader readers[2] = {reader(shared.first()), reader(shared.second())};
        bool done[2] = {false, false};
        std::size_t most_apart = 0;
        while (!done[0] || !done[1]) {
            // Each reader in turn takes a random number of reads of random sizes.
            int side = done[0] ? 1 : done[1] ? 0 : static_cast<int>(random() % 2);
            for (std::uint32_t reads = random() % 8; reads-- > 0;) {
                if (readers[side].read(1 + random() % 70000) <= 0) {
                    done[side] = true;
                    break;
                }
                std::size_t first = readers[0].taken.size();
                std::size_t second = readers[1].taken.size();
                most_apart = std::max(most_apart, first > second ? first - second : second - first);
            }
        }
        EXPECT_EQ(readers[0].taken, text) << step;
        EXPECT_EQ(readers[1].taken, text) << step;
        EXPECT_EQ(shared.most_kept(), most_apart) << step;
    }
}

class failing_source : public byte_source {
  public:
    std::ptrdiff_t read(char* buffer, std::size_t size) override {
        if (given_ == 3) {
            return -1;
        }
        ++given_;
        std::fill_n(buffer, size, 'a');
        return static_cast<std::ptrdiff_t>(size);
    }

  private:
    int given_ = 0;
};

TEST(shared_source, an_error_reaches_each_reader_after_the_bytes_before_it) {
    failing_source source;
    shared_source shared(source);
    reader first(shared.first());
    reader second(shared.second());
    while (first.read(100) > 0) {
    }
    EXPECT_EQ(first.taken, std::string(300, 'a'));
    EXPECT_EQ(first.read(100), -1);
    EXPECT_EQ(second.read(250), 250);
    EXPECT_EQ(second.read(250), 50);
    EXPECT_EQ(second.read(250), -1);
    EXPECT_EQ(second.taken, first.taken);
}

TEST(shared_source, nothing_is_kept_for_a_released_reader) {
    const std::string text = numbered_text(100000);
    for (bool second_ahead : {false, true}) {
        string_source source(text);
        shared_source shared(source);
        reader first(shared.first());
        reader second(shared.second());
        first.read(1000);
        second.read(second_ahead ? 3000 : 500);
        shared.release_second();
        while (first.read(4096) > 0) {
        }
        EXPECT_EQ(first.taken, text) << second_ahead;
        // What the second had read ahead is still the first's; nothing after it is kept.
        EXPECT_LE(shared.most_kept(), 2000u) << second_ahead;
    }
}

}  // namespace
}  // namespace pralo
