// The statements of the screen, the keyboard, the clock and the files. While ALARM and
// WAITUNTIL wait, received input stays in the receive ring for later statements.
#include <algorithm>
#include <string>

#include "comm/online_screen.h"
#include "platform/dos_files.h"
#include "platform/platform.h"
#include "script/arguments.h"
#include "script/script_state.h"
#include "script/script_syntax.h"
#include "script/statements.h"
#include "ui/field_editors.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace quillon::script {
namespace {

namespace dos = platform::dos;

constexpr int kBeepHertz = 1000;
constexpr int kBeepMilliseconds = 100;
constexpr double kAlarmInterval = 1.0;
// Waits end a little after the moment they wait for, so that the clock has passed it.
constexpr double kPastTheMoment = 0.01;
constexpr int kGetStringLength = 79;
constexpr int kGetStringField = 1;
constexpr int kSnapshotColumns = 79;

void Beep() {
  ui::StartTone(kBeepHertz);
  ui::WaitMilliseconds(kBeepMilliseconds);
  ui::StopTone();
}

// Reads one key and drops it, an extended key with its scan code.
void DiscardKey() {
  if (ui::ReadKeyCode() == 0) ui::ReadKeyCode();
}

void Clear(Level&) {
  comm::ClearOnlineWindow();
}

void BeepStatement(Level&) {
  Beep();
}

void Alarm(Level&) {
  platform::Platform& p = platform::Current();
  // Nobody is there to hear it or to stop it: one sounding is enough.
  if (p.Unattended()) {
    Beep();
    return;
  }
  while (!ui::KeyWaiting()) {
    double last = p.Now();
    Beep();
    ui::WaitMilliseconds(kBeepMilliseconds);
    Beep();
    while (!ui::KeyWaiting() && p.Now() - last <= kAlarmInterval) {
      p.Wait(last + kAlarmInterval + kPastTheMoment);
    }
  }
  DiscardKey();
}

void Note(Level& level) {
  WriteEchoLine(Text(level));
}

// "hh:mm" with an hour from 0 to 23 and a minute from 0 to 59.
bool ReadTime(const std::string& word, int& hour, int& minute) {
  size_t colon = word.find(':');
  if (colon == std::string::npos) return false;
  return ReadWhole(word.substr(0, colon), hour) && ReadWhole(word.substr(colon + 1), minute) &&
         hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
}

void WaitUntil(Level& level) {
  int hour = 0, minute = 0;
  if (!ReadTime(Word(level), hour, minute)) {
    ReportScriptError(level, "WAITUNTIL", "Invalid time");
    return;
  }
  platform::Platform& p = platform::Current();
  for (;;) {
    platform::DosDateTime now = p.LocalTime();
    if (now.hour == hour && now.minute == minute) {
      state.ScriptSuccess = true;
      return;
    }
    if (ui::KeyWaiting()) {
      DiscardKey();
      state.ScriptSuccess = false;
      return;
    }
    // The clock is looked at again when the next minute begins.
    double toNextMinute = 60 - now.second - now.hundredths / 100.0;
    p.Wait(p.Now() + toNextMinute + kPastTheMoment);
  }
}

void EraseFile(Level& level) {
  state.ScriptSuccess = dos::DeleteFile(FileName(level)) == dos::kOk;
}

// The on-line window's rows as text lines, appended to the file; file errors are ignored.
void Snapshot(Level& level) {
  dos::DosFile file;
  if (dos::OpenForAppend(file, FileName(level)) != dos::kOk) return;
  std::string lines;
  for (int row = 2; row <= ui::state.ScreenRows - 1; ++row) {
    std::string text;
    for (int column = 1; column <= kSnapshotColumns; ++column) {
      text += static_cast<char>(ui::ReadScreenChar(row, column));
    }
    text.erase(text.find_last_not_of(' ') + 1);
    lines += text + "\r\n";
  }
  file.Write(lines.data(), lines.size());
}

void GetString(Level& level) {
  size_t index = 0;
  if (!VariableNumber(level, index)) return;
  StartRow();
  ui::state.FieldPositions[kGetStringField] = {ui::ScreenCursorColumn(), ui::ScreenCursorRow()};
  ui::state.HelpTopic = "Get string";
  ui::state.HelpItem = 0;
  std::string text = state.ScriptVariables[index].substr(0, kGetStringLength);
  uint8_t key = ui::EditField(text, kGetStringLength, kGetStringField,
                              ui::KeySet{ui::kEsc, ui::kEnter}, ui::KeySet{});
  state.ScriptSuccess = key == ui::kEnter;
  if (state.ScriptSuccess) state.ScriptVariables[index] = text;
  ui::WriteText("\r\n");
}

void GetKey(Level& level) {
  size_t index = 0;
  if (VariableNumber(level, index)) {
    state.ScriptVariables[index] = std::string(1, static_cast<char>(ui::ReadKeyCode()));
  }
}

void WaitForKeypress(Level&) {
  DiscardKey();
}

constexpr StatementEntry kLocalStatements[] = {
    {"CLEAR", Clear},         {"BEEP", BeepStatement},
    {"ALARM", Alarm},         {"NOTE", Note},
    {"WAITUNTIL", WaitUntil}, {"ERASEFILE", EraseFile},
    {"SNAPSHOT", Snapshot},   {"GETSTRING", GetString},
    {"GETKEY", GetKey},       {"WAITFORKEYPRESS", WaitForKeypress},
};

}  // namespace

std::span<const StatementEntry> LocalStatements() {
  return kLocalStatements;
}

}  // namespace quillon::script
