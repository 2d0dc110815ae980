// Writes a deterministic C-like source of a given size, unevenly indented, for benchmarks.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::uint32_t next_random(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

std::string indent(std::uint32_t& state) {
    return std::string(next_random(state) % 9, ' ');
}

std::string function_text(int number, std::uint32_t& state) {
    std::string n = std::to_string(number);
    std::string text;
    text += "/* compute the value of entry " + n + " */\n";
    text += "static int compute_" + n + "(int count, const char *name) {\n";
    text += indent(state) + "int total = 0;\n";
    text +=
        indent(state) + "int index = count * " + std::to_string(next_random(state) % 97) + ";\n";
    text += indent(state) + "for (index = 0; index < count; index++) {\n";
    text += indent(state) + "if (name[index] == '{') {\n";
    text += indent(state) + "total = total + index; /* brace seen */\n";
    text += indent(state) + "}\n";
    text += indent(state) + "else {\n";
    text += indent(state) + "total = total - 1;\n";
    text += indent(state) + "}\n";
    text += indent(state) + "}\n";
    text += indent(state) + "while (total > 1000) total = total / 2;\n";
    text += indent(state) + "printf(\"entry %d: %s { not a block }\\n\", total, name);\n";
    text += indent(state) + "return total;\n";
    text += "}\n\n";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: generate_c_like MEGABYTES OUTPUT\n");
        return 2;
    }
    const std::uint64_t target = std::strtoull(argv[1], nullptr, 10) * 1000000ull;
    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr) {
        std::perror(argv[2]);
        return 2;
    }
    std::uint32_t state = 12345;
    std::uint64_t written = 0;
    for (int number = 0; written < target; ++number) {
        std::string text = function_text(number, state);
        written += std::fwrite(text.data(), 1, text.size(), out);
    }
    return std::fclose(out) == 0 ? 0 : 2;
}
