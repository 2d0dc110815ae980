#include "engine/rule_tables.h"

#include <cstdint>

namespace pralo {

namespace {

// Whether every keyword begins as a word does, not as a delimiter.
bool no_keyword_delimiters(const byte_classes& classes, const keyword_filter& keywords) {
    for (int c = 0; c < 256; ++c) {
        auto byte = static_cast<char>(c);
        if (keywords.begins_keyword(byte) && classes.begins_delimiter(byte)) {
            return false;
        }
    }
    return true;
}

bool may_break_lines(const format_rules& rules) {
    constexpr std::uint16_t breaks = action_cr | action_ca | action_cb;
    for (const auto& bucket : rules.keyword_table) {
        for (const keyword_entry& entry : bucket) {
            if (((entry.actions | entry.first_actions) & breaks) != 0) {
                return true;
            }
        }
    }
    return false;
}

// The texts that open a block: those at even places of the list.
std::vector<std::string> block_opens_of(const std::vector<block_entry>& blocks) {
    std::vector<std::string> opens;
    for (std::size_t i = 0; i < blocks.size(); i += 2) {
        opens.push_back(blocks[i].text);
    }
    return opens;
}

}  // namespace

rule_tables::rule_tables(const format_rules& rules)
    : rules_(rules),
      classes_(rules.delimiters),
      tracked_(rules),
      keywords_(rules),
#if defined(__SSE2__)
      keywords_in_words_(classes_.words_by_masks() && no_keyword_delimiters(classes_, keywords_)),
#else
      keywords_in_words_(false),
#endif
      lines_may_break_(may_break_lines(rules)),
      regions_(rules.regions),
      code_regions_(rules.regions),
      statement_ends_(rules.style.statement_ends),
      continue_tokens_(rules.style.continue_tokens),
      body_openers_(rules.style.body_openers),
      conditions_(rules.style.conditions),
      sections_(rules.style.sections),
      block_opens_(block_opens_of(rules.block_list)),
      block_openers_(block_opens_) {
    for (std::size_t i = 0; i < rules.comment_list.size(); i += 2) {
        comment_starts_.add(rules.comment_list[i]);
    }
    code_regions_.read_code_only();
}

}  // namespace pralo
