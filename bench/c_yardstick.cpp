// A yardstick for the speed of formatting C: a re-indenter written for C alone, as plainly
// as such a tool is written, with no template. Each line gets four blanks for each brace
// open before it, counted outside strings, character literals, comments and preprocessor
// lines, and loses its blanks at either end. It knows nothing of statements, brackets or
// labels; what it takes is about the least that re-indenting C can take on this machine.
// Standard input to standard output.
#include <unistd.h>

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
    explicit reindenter(output& out) : out_(out) {}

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
        for (std::size_t i = 0; i < size; ++i) {
            char c = text[i];
            if (in_comment_) {
                if (c == '*' && i + 1 < size && text[i + 1] == '/') {
                    in_comment_ = false;
                    ++i;
                }
            } else if (c == '{') {
                ++depth_;
            } else if (c == '}') {
                --depth_;
            } else if (c == '"' || c == '\'') {
                i = literal_end(text, size, i);
            } else if (c == '/' && i + 1 < size && text[i + 1] == '/') {
                return;
            } else if (c == '/' && i + 1 < size && text[i + 1] == '*') {
                in_comment_ = true;
                ++i;
            }
        }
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
    int depth_ = 0;
    bool in_comment_ = false;
};

}  // namespace

int main() {
    static char buffer[1 << 16];
    output out;
    reindenter lines(out);
    std::string rest;  // a line that goes on past the buffer
    ssize_t count = 0;
    while ((count = ::read(0, buffer, sizeof buffer)) > 0) {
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
                lines.line(rest.data(), rest.size());
                rest.clear();
            }
            at = found + 1;
        }
    }
    if (!rest.empty()) {
        lines.line(rest.data(), rest.size());
    }
    return count < 0 ? 1 : 0;
}
