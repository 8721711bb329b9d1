/*
 * ConditionHolds reads the condition's name, upper-cased, off the statement and picks its test. It
 * reads further arguments only for the conditions that take them. Errors go through
 * ReportScriptError, which stops the script, and the condition then counts as true so that no
 * branch is skipped on a bad line.
 */
#include "script/conditions.h"

#include <array>
#include <string>

#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "platform/dos_files.h"
#include "platform/platform.h"
#include "script/arguments.h"
#include "script/script_state.h"
#include "script/script_syntax.h"
#include "settings/guildhouse_table.h"
#include "ui/screen.h"

namespace quillon::script {
namespace {

// The index of each name is compared with LocalTime().dayOfWeek, so SUN matches 0 and SAT matches
// 6.
constexpr std::array<const char*, 7> kDayNames = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

bool StringCondition(Level& level) {
  size_t index = 0;
  // The bad variable number has already been reported, and returning true keeps the branch from
  // being skipped.
  if (!VariableNumber(level, index)) return true;
  std::string how = KeyWord(level);
  if (how != "IS" && how != "HAS") {
    ReportScriptError(level, "IF STRING", "IS or HAS required");
    return true;
  }
  std::string text = Text(level);
  const std::string& variable = state.ScriptVariables[index];
  // IS compares the whole variable, while HAS looks for the text anywhere in it; an empty text is
  // found in any variable.
  return how == "IS" ? variable == text : Contains(variable, text);
}

bool UnknownCondition(Level& level) {
  ReportScriptError(level, "IF", "Unknown {condition}");
  return true;
}

bool DayOfWeekCondition(Level& level) {
  // Any word other than IS after DAYOFWEEK is reported as an unknown condition.
  if (KeyWord(level) != "IS") return UnknownCondition(level);
  std::string day = KeyWord(level);
  for (size_t i = 0; i < kDayNames.size(); ++i) {
    if (day == kDayNames[i]) {
      return platform::Current().LocalTime().dayOfWeek == static_cast<int>(i);
    }
  }
  ReportScriptError(level, "IF DAYOFWEEK IS", "Three-letter undelimited day of week required");
  return true;
}

}  // namespace

bool ConditionHolds(Level& level) {
  std::string name = KeyWord(level);
  if (name == "SUCCESS") return state.ScriptSuccess;
  if (name == "ONLINE") return comm::CarrierDetect();
  if (name == "DATAWAITING") return comm::RxAvailable();
  if (name == "KEYWAITING") return ui::KeyWaiting();
  // A substring test on the session's current line.
  if (name == "CURRENTLINEHAS") return Contains(comm::session.CurrentLine, Text(level));
  if (name == "EXIST") return platform::dos::FileExists(FileName(level));
  if (name == "STRING") return StringCondition(level);
  if (name == "DAYOFWEEK") return DayOfWeekCondition(level);
  if (name == "MAILFOUND")
    return settings::GuildHouses.Entry(settings::kMailEntry)
        .ActivityFlags[settings::kNewMessagesFlag];
  if (name == "MAILWAITING") return comm::session.MailWaiting;
  // RESULT n holds when the script result is at least n. With a result of 3, RESULT 2 and RESULT 3
  // hold, but RESULT 4 does not.
  if (name == "RESULT") return NumberArgument(Word(level)) <= state.ScriptResult;
  return UnknownCondition(level);
}

}  // namespace quillon::script
