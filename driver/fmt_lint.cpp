#include "driver/fmt_lint.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "engine/token_scan.h"
#include "rules/delimiter_table.h"
#include "rules/scan.h"
#include "rules/text_reader.h"

namespace pralo {

namespace {

constexpr std::array<std::string_view, 5> headers = {
    "DELIMITERS:", "COMMENTS:", "BLOCKS:", "KEYWORDS:", "GENERAL:"};
enum section : std::size_t {
    delimiter_section,
    comment_section,
    block_section,
    keyword_section,
    general_section
};

// The header a line starts, found as the reader finds it: anywhere, in this order.
std::optional<std::size_t> header_in(std::string_view line) {
    for (std::size_t i = 0; i < headers.size(); ++i) {
        if (line.find(headers[i]) != std::string_view::npos) {
            return i;
        }
    }
    return std::nullopt;
}

std::string section_name(std::size_t which) {
    return std::string(headers[which].substr(0, headers[which].size() - 1));
}

// A word that is a header name in another case or number, or without its colon.
bool looks_like_header(std::string_view line, bool in_body) {
    bool colon = !line.empty() && line.back() == ':';
    if (in_body && !colon) {
        return false;
    }
    std::string word;
    for (char c : line.substr(0, line.size() - (colon ? 1 : 0))) {
        if (c == ' ') {
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            return false;
        }
        word.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    auto stem = [](std::string_view name) {
        return name.ends_with('S') ? name.substr(0, name.size() - 1) : name;
    };
    for (std::string_view header : headers) {
        if (!word.empty() && stem(word) == stem(header.substr(0, header.size() - 1))) {
            return true;
        }
    }
    return false;
}

struct listed_token {
    std::string text;
    int line_number;
};

// The template read again line by line, following the reader's sections.
class template_walk {
  public:
    void line(std::string_view text, int number, std::vector<lint_warning>& warnings);

    std::vector<listed_token> keywords;  // of the last KEYWORDS section
    std::vector<listed_token> blocks;    // of the last BLOCKS section

  private:
    void header(std::size_t which);
    void content(std::string_view text, int number);

    enum class state { outside, before_body, in_body } state_ = state::outside;
    std::size_t section_ = delimiter_section;
    delimiter_table table_;
};

void template_walk::header(std::size_t which) {
    section_ = which;
    state_ = state::before_body;
    if (which == delimiter_section) {
        table_.reset();
    } else if (which == keyword_section) {
        keywords.clear();
    } else if (which == block_section) {
        blocks.clear();
    }
}

void template_walk::line(std::string_view text, int number, std::vector<lint_warning>& warnings) {
    bool empty = text.empty();
    bool comment = !empty && text[0] == template_comment_char;
    if (state_ == state::in_body && empty) {
        state_ = state::outside;
        return;
    }
    if (empty || comment) {
        return;
    }
    auto found = header_in(text);
    if (state_ == state::outside) {
        if (found) {
            header(*found);
        } else if (looks_like_header(text, false)) {
            warnings.push_back({number, "'" + std::string(text) +
                                            "' looks like a section header but is not one: "
                                            "headers are written DELIMITERS:, COMMENTS:, "
                                            "BLOCKS:, KEYWORDS: and GENERAL:"});
        }
        return;
    }
    state_ = state::in_body;
    if (found) {
        warnings.push_back({number, "the " + section_name(section_) + " section runs into " +
                                        section_name(*found) +
                                        ": without an empty line before it, this line is read "
                                        "as part of " +
                                        section_name(section_)});
    } else if (looks_like_header(text, true)) {
        warnings.push_back({number, "'" + std::string(text) +
                                        "' looks like a section header but is not one: it is "
                                        "read as a line of " +
                                        section_name(section_)});
    }
    content(text, number);
}

void template_walk::content(std::string_view text, int number) {
    std::size_t position = 0;
    std::string_view field;
    int count = 0;
    while (next_token(table_, text, position, field) >= 0 && field[0] != template_comment_char) {
        if (section_ == delimiter_section) {
            table_.add(field);
        } else if (section_ == keyword_section && count == 0) {
            keywords.push_back({std::string(field), number});
        } else if (section_ == block_section && count % 2 == 0) {
            blocks.push_back({std::string(field), number});
        }
        ++count;
    }
}

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// How a line holding only the keyword is cut and scanned when it is formatted.
std::optional<std::string> why_never_a_token(const listed_token& keyword,
                                             const rule_tables& tables) {
    token_scan scan(tables);
    scan.start(promotion::after_processed_token);
    std::vector<std::string> tokens;
    bool processed = true;
    while (scan.next(keyword.text)) {
        tokens.emplace_back(scan.token());
        processed = processed && scan.processed();
        scan.finish_token();
    }
    if (tokens.size() > 1) {
        std::string cut;
        for (const std::string& token : tokens) {
            if (!cut.empty()) {
                cut += ' ';
            }
            cut += quoted(token);
        }
        return "the delimiters cut it into " + cut;
    }
    if (!processed) {
        return "it opens a quoted string";
    }
    return std::nullopt;
}

void check_keywords(const template_walk& walk, const format_rules& rules,
                    std::vector<lint_warning>& warnings) {
    rule_tables tables(rules);
    for (std::size_t i = 0; i < walk.keywords.size(); ++i) {
        const listed_token& keyword = walk.keywords[i];
        if (auto why = why_never_a_token(keyword, tables)) {
            warnings.push_back({keyword.line_number, "keyword " + quoted(keyword.text) +
                                                         " can never be a token: " + *why});
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (walk.keywords[j].text == keyword.text) {
                warnings.push_back(
                    {keyword.line_number, "keyword " + quoted(keyword.text) +
                                              " is listed twice (first on line " +
                                              std::to_string(walk.keywords[j].line_number) +
                                              "): only the first entry is used"});
                break;
            }
        }
    }
}

bool is_keyword_folded(std::string_view text, const format_rules& rules) {
    for (const auto& bucket : rules.keyword_table) {
        for (const keyword_entry& entry : bucket) {
            if (equal_folded(entry.text, text)) {
                return true;
            }
        }
    }
    return false;
}

void check_blocks(const template_walk& walk, const format_rules& rules,
                  std::vector<lint_warning>& warnings) {
    for (const listed_token& block : walk.blocks) {
        if (!is_keyword_folded(block.text, rules)) {
            warnings.push_back({block.line_number,
                                "block token " + quoted(block.text) +
                                    " is no keyword, so it does nothing: list it under KEYWORDS"});
        }
    }
}

}  // namespace

std::vector<lint_warning> lint_template(std::string_view template_text, const format_rules& rules) {
    std::vector<lint_warning> warnings;
    template_walk walk;
    string_source source{std::string(template_text)};
    text_reader reader(source);
    std::string line;
    for (int number = 1; reader.read_line(line); ++number) {
        walk.line(line, number, warnings);
    }
    check_keywords(walk, rules, warnings);
    check_blocks(walk, rules, warnings);
    std::stable_sort(
        warnings.begin(), warnings.end(),
        [](const lint_warning& a, const lint_warning& b) { return a.line_number < b.line_number; });
    return warnings;
}

}  // namespace pralo
