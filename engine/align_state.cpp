#include "engine/align_state.h"

#include <algorithm>
#include <cstring>

namespace pralo {

void insert_blank_runs(std::string& text, const std::vector<blank_run>& runs) {
    std::size_t total = 0;
    for (const blank_run& run : runs) {
        total += run.count;
    }
    std::size_t end = text.size();
    text.resize(end + total);
    // From the back, so that every byte moves once and no further than it must.
    char* bytes = text.data();
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        std::memmove(bytes + run->at + total, bytes + run->at, end - run->at);
        total -= run->count;
        std::memset(bytes + run->at + total, ' ', run->count);
        end = run->at;
    }
}

align_state::align_state(const std::vector<align_entry>& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        texts_.push_back(entries[i].text);
        index_.add(entries[i].text, i);
    }
    parts_.resize(entries.size());
    parts_known_.resize(entries.size());
    skip_stamps_.resize(entries.size());
    head_stamps_.resize(entries.size());
    heads_.resize(entries.size());
    tails_.resize(entries.size());
}

std::size_t align_state::last_occurrence_in(std::string_view line) const {
    for (std::size_t at = line.size(); at-- > 0;) {
        if (!index_.starts().contains(line[at])) {
            continue;
        }
        bool found = false;
        index_.each_at(line, at, [&found](std::size_t, std::size_t) { found = true; });
        if (found) {
            return at;
        }
    }
    return none;
}

void align_state::start_line() {
    ++stamp_;
    held_indexed_ = false;
    held_tokens_.clear();
    work_runs_.clear();
    work_shift_ = 0;
    held_runs_.clear();
}

// Tokens are short, so every piece of the text is looked up.
const std::vector<std::size_t>& align_state::parts(std::size_t entry) {
    if (parts_known_[entry]) {
        return parts_[entry];
    }
    std::vector<std::size_t>& found = parts_[entry];
    std::string_view text = texts_[entry];
    for (std::size_t length : index_.lengths()) {
        for (std::size_t at = 0; at + length <= text.size(); ++at) {
            std::size_t part = find(text.substr(at, length));
            if (part != none) {
                found.push_back(part);
            }
        }
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    parts_known_[entry] = true;
    return found;
}

void align_state::note_aligned(std::size_t entry) {
    for (std::size_t part : parts(entry)) {
        skip_stamps_[part] = stamp_;
    }
}

void align_state::index_held_token(std::size_t entry, std::size_t column) {
    std::size_t token = held_tokens_.size();
    held_tokens_.push_back({column, none});
    if (head_stamps_[entry] != stamp_) {
        head_stamps_[entry] = stamp_;
        heads_[entry] = token;
    } else {
        held_tokens_[tails_[entry]].next = token;
    }
    tails_[entry] = token;
}

void align_state::finish_held_index() {
    held_moves_.assign(held_tokens_.size() + 1, 0);
    held_indexed_ = true;
}

std::size_t align_state::held_shift(std::size_t token) const {
    std::size_t sum = 0;
    for (std::size_t i = token + 1; i > 0; i &= i - 1) {
        sum += held_moves_[i];
    }
    return sum;
}

void align_state::move_held(std::size_t token, std::size_t count) {
    for (std::size_t i = token + 1; i < held_moves_.size(); i += i & (~i + 1)) {
        held_moves_[i] += count;
    }
    held_runs_.push_back({held_tokens_[token].column, count});
}

// The held tokens of an entry stand further right one after the other, so the first one
// that is not too far left is the only one that may be near enough.
align_state::partner align_state::find_partner(std::size_t entry, std::size_t column,
                                               std::size_t range) const {
    if (head_stamps_[entry] != stamp_) {
        return {};
    }
    for (std::size_t token = heads_[entry]; token != none; token = held_tokens_[token].next) {
        std::size_t at = held_tokens_[token].column + held_shift(token);
        if (at + range < column) {
            continue;
        }
        if (at > column + range) {
            return {};
        }
        return {token, at};
    }
    return {};
}

const std::vector<blank_run>& align_state::held_runs() {
    std::sort(held_runs_.begin(), held_runs_.end(),
              [](const blank_run& a, const blank_run& b) { return a.at < b.at; });
    return held_runs_;
}

}  // namespace pralo
