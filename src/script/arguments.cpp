/*
 * Each helper takes its argument off the front of level.text, so the calls must come in the order
 * of the statement's arguments. The checking helpers report a bad argument through
 * ReportScriptError, which stops the script, and then return false.
 */
#include "script/arguments.h"

#include "script/script_syntax.h"
#include "ui/text_utils.h"

namespace quillon::script {

std::string Word(Level& level) {
  return ui::NextWord(level.text);
}

std::string KeyWord(Level& level) {
  return ui::UpperCaseCopy(Word(level));
}

std::string Text(Level& level) {
  return TakeText(level.text);
}

std::string FileName(Level& level) {
  return ui::NormalisePath(Text(level));
}

bool OnOff(Level& level, bool& value) {
  std::string word = KeyWord(level);
  if (word != "ON" && word != "OFF") {
    ReportScriptError(level, level.word, "ON or OFF required");
    return false;
  }
  value = word == "ON";
  return true;
}

bool VariableNumber(Level& level, size_t& index) {
  std::string word = Word(level);
  // Only a single digit is accepted, so "10" or "x" is an error.
  if (word.size() != 1 || word[0] < '0' || word[0] > '9') {
    ReportScriptError(level, "string", "Digit 0 through 9 required");
    return false;
  }
  index = static_cast<size_t>(word[0] - '0');
  return true;
}

}  // namespace quillon::script
