// Scripts on the fake platform: the session engine (off line, or with the stand-in service
// answering the default number), the editor and the script language initialised, and a
// script file written in the fresh directory.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "comm/online_fixture.h"
#include "comm/session_fixture.h"
#include "editor/editor_state.h"
#include "platform/dos_files.h"
#include "script/interpreter.h"
#include "script/script_state.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"

namespace quillon::script {

// The lines joined, each ended by CR LF.
inline std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

template <class Base>
class ScriptFixture : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    settings::state = settings::State{};
    settings::SetGuildHouseDefaults(settings::GuildHouses);
    editor::InitialiseEditor();
    InitialiseScripts();
  }
  void TearDown() override {
    passHooks = PassHooks{};
    Base::TearDown();
  }

  void WriteScriptFile(const std::string& bytes) {
    ASSERT_EQ(platform::dos::WriteWholeFile("SCRIPT.TXT", bytes), platform::dos::kOk);
  }
  // Script `digit` with the body lines, followed by an end line.
  static std::string Section(char digit, std::initializer_list<std::string> body) {
    return std::string("Script ") + digit + " Test\r\n" + Lines(body) + "EndScript\r\n";
  }
  // Writes script 3 with the body lines and runs it from the main menu's way.
  void Run(std::initializer_list<std::string> body) {
    WriteScriptFile(Section('3', body));
    state.ScriptResult = 0;
    RunUserScript('3');
  }
  // The text of the on-line window's rows, trailing blanks removed, each followed by "\n".
  std::string Window() {
    std::string text;
    for (int row = 3; row <= 24; ++row) {
      std::string line = this->Row(row);
      line.erase(line.find_last_not_of(' ') + 1);
      text += line + "\n";
    }
    return text;
  }
  bool Shows(const std::string& text) { return Window().find(text) != std::string::npos; }
  std::string Text(int row, int column, int count) {
    return this->Row(row).substr(static_cast<size_t>(column - 1), static_cast<size_t>(count));
  }
  const platform::Cell& Cell(int column, int row) {
    return this->fake.Video().At(column - 1, row - 1);
  }
  std::vector<platform::Cell> Snapshot() {
    std::vector<platform::Cell> cells;
    for (int row = 0; row < 25; ++row) {
      for (int column = 0; column < 80; ++column) cells.push_back(Cell(column + 1, row + 1));
    }
    return cells;
  }
};

using ScriptTest = ScriptFixture<comm::SessionTest>;
using OnlineScriptTest = ScriptFixture<comm::OnlineTest>;

}  // namespace quillon::script
