// Buffers kept for the next file formatted on the same thread. With many small files formatted
// side by side, each file's reading and output buffers came from the one heap that the threads
// share, and the threads waited for each other there.
#pragma once

#include <cstddef>
#include <memory>

namespace pralo {

// Gives a buffer back to the cache of the thread that lets go of it, or frees it.
struct buffer_return {
    std::size_t size = 0;
    void operator()(char* buffer) const;
};
using cached_buffer = std::unique_ptr<char[], buffer_return>;

// A buffer of `size` bytes, not cleared: one of that size that this thread gave back, or a
// new one.
cached_buffer take_buffer(std::size_t size);

}  // namespace pralo
