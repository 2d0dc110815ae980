// The console front end: screen, keyboard, terminal, screen layout and the end of a run.
#pragma once

#include "console/abort_run.h"
#include "console/console_session.h"
#include "console/field_texts.h"
#include "console/keyboard.h"
#include "console/line_input.h"
#include "console/ncurses_terminal.h"
#include "console/saved_names.h"
#include "console/screen.h"
#include "console/screen_model.h"
#include "console/screen_setup.h"
#include "console/scripted_terminal.h"
#include "console/terminal.h"
#include "console/terminal_keyboard.h"
