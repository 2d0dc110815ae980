// The formatting engine: the formatter state, its passes and the run that drives them.
#pragma once

#include "engine/formatter.h"
#include "engine/output.h"
#include "engine/rule_tables.h"
#include "engine/run.h"
#include "engine/run_clock.h"
#include "engine/run_console.h"
#include "engine/token_scan.h"
