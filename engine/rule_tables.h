// What formatting looks up in a template's rules, made once for a run: every file formatted
// with those rules shares it, on any thread, as nothing formatting does changes it.
#pragma once

#include <string>
#include <vector>

#include "engine/byte_classes.h"
#include "engine/first_bytes.h"
#include "engine/keyword_filter.h"
#include "engine/region_reader.h"
#include "engine/token_list.h"
#include "engine/tracked_tokens.h"
#include "rules/format_rules.h"

namespace pralo {

class rule_tables {
  public:
    // The tables point into `rules`, which must outlive them.
    explicit rule_tables(const format_rules& rules);
    // The lists and readers point into the tables.
    rule_tables(const rule_tables&) = delete;
    rule_tables& operator=(const rule_tables&) = delete;

    const format_rules& rules() const { return rules_; }
    const byte_classes& classes() const { return classes_; }
    const first_bytes& comment_starts() const { return comment_starts_; }
    // What a scan without regions tracks.
    const tracked_tokens& tracked() const { return tracked_; }
    const keyword_filter& keywords() const { return keywords_; }
    // Every keyword begins as a word does, not as a delimiter.
    bool keywords_in_words() const { return keywords_in_words_; }
    // Some keyword's actions split or join lines.
    bool lines_may_break() const { return lines_may_break_; }
    // The reading of whole lines, and the one for where nothing reads past a line's code.
    const region_reader& regions() const { return regions_; }
    const region_reader& code_regions() const { return code_regions_; }

    const token_list& statement_ends() const { return statement_ends_; }
    const token_list& continue_tokens() const { return continue_tokens_; }
    const token_list& body_openers() const { return body_openers_; }
    const token_list& conditions() const { return conditions_; }
    const token_list& sections() const { return sections_; }
    // The words that open a block, which end a section of declarations.
    const std::vector<std::string>& block_opens() const { return block_opens_; }
    const token_list& block_openers() const { return block_openers_; }

  private:
    const format_rules& rules_;
    const byte_classes classes_;
    first_bytes comment_starts_;
    const tracked_tokens tracked_;
    const keyword_filter keywords_;
    const bool keywords_in_words_;
    const bool lines_may_break_;
    const region_reader regions_;
    region_reader code_regions_;
    const token_list statement_ends_;
    const token_list continue_tokens_;
    const token_list body_openers_;
    const token_list conditions_;
    const token_list sections_;
    const std::vector<std::string> block_opens_;
    const token_list block_openers_;
};

}  // namespace pralo
