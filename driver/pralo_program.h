// The interactive program from the entry form to the end of its run.
#pragma once

#include "console/console_context.h"
#include "console/entry_form.h"
#include "console/field_texts.h"
#include "driver/interactive_run.h"

namespace pralo {

// Runs the form, then the formatting; gives the code for abort_run.
int form_and_run(console_context& console, field_texts& fields, const std::string& names_path,
                 display_refresh display, run_clock& clock);

}  // namespace pralo
