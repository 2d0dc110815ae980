#include "rules/buffer_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace pralo {
namespace {

// Under AddressSanitizer, a buffer handed out smaller than asked, or one freed while still in
// the cache, or one left behind when its thread ends, fails the run.
TEST(buffer_cache, hands_a_buffer_given_back_to_the_next_take_of_its_size_on_the_thread) {
    std::thread([] {
        char* first = nullptr;
        {
            cached_buffer buffer = take_buffer(1000);
            std::memset(buffer.get(), 'a', 1000);
            first = buffer.get();
        }
        cached_buffer other_size = take_buffer(2000);
        std::memset(other_size.get(), 'b', 2000);
        EXPECT_NE(other_size.get(), first);
        cached_buffer same_size = take_buffer(1000);
        EXPECT_EQ(same_size.get(), first);
        std::memset(same_size.get(), 'c', 1000);
    }).join();
}

TEST(buffer_cache, keeps_a_few_buffers_and_frees_the_rest) {
    std::thread([] {
        std::vector<cached_buffer> buffers;
        for (int i = 0; i < 10; ++i) {
            buffers.push_back(take_buffer(64));
        }
        buffers.clear();
        // Those kept serve again; the others were freed, and new ones are made.
        for (int i = 0; i < 10; ++i) {
            buffers.push_back(take_buffer(64));
            std::memset(buffers.back().get(), 'x', 64);
        }
    }).join();
}

}  // namespace
}  // namespace pralo
