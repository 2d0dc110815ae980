// A yardstick for the speed of formatting C: a re-indenter written for C alone, as plainly
// as such a tool is written, with no template. Each line gets four blanks for each brace
// open before it, counted outside strings, character literals, comments and preprocessor
// lines, and loses its blanks at either end. It knows nothing of statements, brackets or
// labels; what it takes is about the least that re-indenting C can take on this machine.
// Standard input to standard output. With --sixteen, it goes from one byte that matters
// (a brace, quote, slash or star) to the next sixteen bytes at a time, as a tool written for
// speed would; without, it looks at each byte, as most are written.
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstddef>
#include <cstring>
#include <string>

namespace {

class output {
  public:
    ~output() { flush(); }
    void line(std::size_t blanks, const char* text, std::size_t size) {
        if (used_ + blanks + size + 1 > sizeof buffer_) {
            flush();
        }
        if (blanks + size + 1 > sizeof buffer_) {
            // A line longer than the buffer goes out on its own.
            std::string whole(blanks, ' ');
            whole.append(text, size).push_back('\n');
            write_all(whole.data(), whole.size());
            return;
        }
        std::memset(buffer_ + used_, ' ', blanks);
        std::memcpy(buffer_ + used_ + blanks, text, size);
        used_ += blanks + size;
        buffer_[used_++] = '\n';
    }
    void flush() {
        write_all(buffer_, used_);
        used_ = 0;
    }

  private:
    static void write_all(const char* bytes, std::size_t size) {
        while (size > 0) {
            ssize_t written = ::write(1, bytes, size);
            if (written <= 0) {
                return;
            }
            bytes += written;
            size -= static_cast<std::size_t>(written);
        }
    }
    char buffer_[1 << 17];
    std::size_t used_ = 0;
};

class reindenter {
  public:
    reindenter(output& out, bool sixteen) : out_(out), sixteen_(sixteen) {}

    void line(const char* text, std::size_t size) {
        std::size_t start = 0;
        while (start < size && is_blank(text[start])) {
            ++start;
        }
        while (size > start && (is_blank(text[size - 1]) || text[size - 1] == '\r')) {
            --size;
        }
        int level = depth_;
        if (!in_comment_ && start < size && text[start] == '}') {
            --level;
        }
        if (in_comment_ || start == size || text[start] != '#') {
            count_braces(text + start, size - start);
        }
        out_.line(start == size ? 0 : 4 * static_cast<std::size_t>(level < 0 ? 0 : level),
                  text + start, size - start);
    }

  private:
    static bool is_blank(char c) { return c == ' ' || c == '\t'; }

    void count_braces(const char* text, std::size_t size) {
        if (!sixteen_) {
            for (std::size_t at = 0; at < size; at = after(text, size, at)) {
                while (at < size && !matters(text[at])) {
                    ++at;
                }
                if (at == size) {
                    return;
                }
            }
            return;
        }
        // The bits of a block of sixteen bytes serve every byte that matters in it.
        for (std::size_t block = 0; block < size;) {
            unsigned bits = bits_that_matter(text, size, block);
            std::size_t next = block + 16;
            while (bits != 0) {
                std::size_t at =
                    after(text, size, block + static_cast<std::size_t>(__builtin_ctz(bits)));
                if (at >= block + 16) {
                    next = at;
                    break;
                }
                bits &= ~0u << (at - block);
            }
            block = next;
        }
    }

    // Takes the byte at `at`, which matters, and gives the next place to look at.
    std::size_t after(const char* text, std::size_t size, std::size_t at) {
        char c = text[at];
        if (in_comment_) {
            if (c == '*' && at + 1 < size && text[at + 1] == '/') {
                in_comment_ = false;
                return at + 2;
            }
        } else if (c == '{') {
            ++depth_;
        } else if (c == '}') {
            --depth_;
        } else if (c == '"' || c == '\'') {
            return literal_end(text, size, at) + 1;
        } else if (c == '/' && at + 1 < size && text[at + 1] == '/') {
            return size;
        } else if (c == '/' && at + 1 < size && text[at + 1] == '*') {
            in_comment_ = true;
            return at + 2;
        }
        return at + 1;
    }

    static bool matters(char c) {
        return c == '{' || c == '}' || c == '"' || c == '\'' || c == '/' || c == '*';
    }
    // A bit for each byte that matters of the sixteen from `at`, those inside the text; the
    // sixteen bytes past its end may be read.
    static unsigned bits_that_matter(const char* text, std::size_t size, std::size_t at) {
#if defined(__SSE2__)
        __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        __m128i found = _mm_setzero_si128();
        for (char c : {'{', '}', '"', '\'', '/', '*'}) {
            found = _mm_or_si128(found, _mm_cmpeq_epi8(block, _mm_set1_epi8(c)));
        }
        auto bits = static_cast<unsigned>(_mm_movemask_epi8(found));
        return size - at >= 16 ? bits : bits & ((1u << (size - at)) - 1);
#else
        unsigned bits = 0;
        for (std::size_t i = at; i < size && i < at + 16; ++i) {
            bits |= (matters(text[i]) ? 1u : 0u) << (i - at);
        }
        return bits;
#endif
    }
    // The place of the quote that closes the literal opened at `open`, or the line's end.
    static std::size_t literal_end(const char* text, std::size_t size, std::size_t open) {
        for (std::size_t i = open + 1; i < size; ++i) {
            if (text[i] == '\\') {
                ++i;
            } else if (text[i] == text[open]) {
                return i;
            }
        }
        return size;
    }

    output& out_;
    bool sixteen_;
    int depth_ = 0;
    bool in_comment_ = false;
};

// A line collected over several reads, with the bytes past its end that may be read.
void whole_line(reindenter& lines, std::string& text) {
    std::size_t size = text.size();
    text.append(16, '\0');
    lines.line(text.data(), size);
    text.clear();
}

}  // namespace

int main(int argc, char** argv) {
    // Sixteen bytes past any line may be read: the buffer has them, and so has a line
    // collected over several reads.
    constexpr std::size_t read_size = 1 << 16;
    static char buffer[read_size + 16];
    output out;
    reindenter lines(out, argc > 1 && std::string(argv[1]) == "--sixteen");
    std::string rest;  // a line that goes on past the buffer
    ssize_t count = 0;
    while ((count = ::read(0, buffer, read_size)) > 0) {
        const char* at = buffer;
        const char* end = buffer + count;
        while (at < end) {
            const char* found =
                static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
            if (found == nullptr) {
                rest.append(at, end);
                break;
            }
            if (rest.empty()) {
                lines.line(at, static_cast<std::size_t>(found - at));
            } else {
                rest.append(at, found);
                whole_line(lines, rest);
            }
            at = found + 1;
        }
    }
    if (!rest.empty()) {
        whole_line(lines, rest);
    }
    return count < 0 ? 1 : 0;
}
