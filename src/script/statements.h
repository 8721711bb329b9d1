// The statements of the script language, found by their word. Each group of statements keeps
// its own table: the flow of control and the variables here, the statements that work on the
// line in session_statements.cpp, those of the screen, keyboard and files in
// local_statements.cpp.
#pragma once

#include <span>

#include "script/interpreter.h"

namespace quillon::script {

using Statement = void (*)(Level& level);
struct StatementEntry {
  const char* name;
  Statement run;
};

std::span<const StatementEntry> SessionStatements();
std::span<const StatementEntry> LocalStatements();

// Runs the statement named by the level's word, whose arguments follow in its text; a word
// that names none is the error "Unknown command".
void RunStatement(Level& level);

}  // namespace quillon::script
