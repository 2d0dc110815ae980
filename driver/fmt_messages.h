// pralofmt's messages on standard error, and reading a template with them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "driver/fmt_options.h"
#include "driver/template_loading.h"
#include "rules/rules.h"

namespace pralo {

void print_error(const std::string& text);

// Each message on a line of its own after `prefix`.
class stderr_messages : public message_sink {
  public:
    explicit stderr_messages(std::string prefix) : prefix_(std::move(prefix)) {}
    void message(std::string_view text) override;

  private:
    std::string prefix_;
};

// Prints why the template at `path` could not be read; gives the exit status for it.
int report_load_failure(const std::string& path, const template_failure& failure);

// Reads the template at `path`, its warnings shown unless -q; on failure, the exit status.
std::optional<int> load_rules(file_services& files, const std::string& path,
                              const fmt_options& options, format_rules& rules);

}  // namespace pralo
