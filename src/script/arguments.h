// The arguments of a statement, taken in turn off the level's working text. A wrong argument
// is a script error, reported here.
#pragma once

#include <cstddef>
#include <string>

#include "script/interpreter.h"

namespace quillon::script {

std::string Word(Level& level);
// The next word, upper-cased: ON, OFF, START, condition names, day names and the like.
std::string KeyWord(Level& level);
std::string Text(Level& level);
// A text argument made a DOS file name by the rules of a typed one.
std::string FileName(Level& level);
// ON or OFF; otherwise the error "ON or OFF required" under the statement.
bool OnOff(Level& level, bool& value);
// The number of a variable, a single digit; otherwise the error "Digit 0 through 9 required".
bool VariableNumber(Level& level, size_t& index);

}  // namespace quillon::script
