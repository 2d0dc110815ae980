#include "rules/buffer_cache.h"

#include <array>

namespace pralo {

namespace {

// A file takes three buffers at most (its reading, its output and a comparison), so a few
// more serve the next file whatever their sizes.
constexpr std::size_t kept_most = 4;

struct kept_buffer {
    std::size_t size = 0;
    char* buffer = nullptr;
};

struct thread_cache {
    std::array<kept_buffer, kept_most> kept{};
    std::size_t count = 0;
    ~thread_cache();
};

// Set once the thread's cache is gone: a buffer let go of after that, by an object that
// outlives it at the thread's end, is freed at once.
thread_local bool cache_gone = false;
thread_local thread_cache cache;

thread_cache::~thread_cache() {
    for (std::size_t i = 0; i < count; ++i) {
        delete[] kept[i].buffer;
    }
    count = 0;
    cache_gone = true;
}

}  // namespace

void buffer_return::operator()(char* buffer) const {
    if (buffer == nullptr) {
        return;
    }
    if (cache_gone || cache.count == kept_most) {
        delete[] buffer;
        return;
    }
    cache.kept[cache.count++] = {size, buffer};
}

cached_buffer take_buffer(std::size_t size) {
    if (!cache_gone) {
        for (std::size_t i = cache.count; i-- > 0;) {
            if (cache.kept[i].size == size) {
                char* buffer = cache.kept[i].buffer;
                cache.kept[i] = cache.kept[--cache.count];
                return cached_buffer(buffer, buffer_return{size});
            }
        }
    }
    return cached_buffer(new char[size], buffer_return{size});
}

}  // namespace pralo
