#include "engine/token_scan.h"

namespace pralo {

void token_scan::find_comment_open() {
    const auto& comments = rules_.comment_list;
    for (std::size_t i = 0; i + 1 < comments.size(); i += 2) {
        if (token_ == comments[i]) {
            comment_state_ = -1;
            expected_close_ = comments[i + 1];
            return;
        }
    }
}

}  // namespace pralo
