#include "frame/pending_sections.h"

#include "frame/frame_state.h"
#include "platform/platform.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace quillon::frame {

namespace {

void BackToMainMenu() {
  state.NavigationCode = kToMainMenu;
}

}  // namespace

void GuildHouseDispatcher() {
  BackToMainMenu();
}
void MailMenu() {
  BackToMainMenu();
}
void TerminalMenu() {
  BackToMainMenu();
}
void TerminalMode() {
  BackToMainMenu();
}
void GuildHouseSetupMenu() {
  BackToMainMenu();
}
void MiscOptionsMenu() {
  BackToMainMenu();
}
void ScriptMenu() {
  BackToMainMenu();
}

void RunAutomaticPassOne() {}
void RunAutomaticPassTwo() {}
void SetScriptResult(int) {}
void RunUserScript(uint8_t) {}
void Setup() {}
void FileReader(const std::string&) {}

void ShowGuildHouseList() {
  ui::BeginMenuScreen("GuildHouses", false, 3, 42, 15, 80);
  // Every slot is free while no GuildHouse is configured: a blank, the letter, 30 blanks.
  for (int i = 1; i <= kMaxGuildHouses; ++i) {
    ui::MenuOption(std::string{' ', static_cast<char>(64 + i)}, std::string(30, ' '));
  }
}

void ShowUserScripts(int top) {
  ui::BeginMenuScreen("User Scripts", false, top, 42, top + 8, 80);
  for (char digit = '3'; digit <= '9'; ++digit) {
    ui::MenuOption(std::string(1, digit), std::string(30, ' '));
  }
}

void UpdateStatusLine() {}

void WaitKeyWithStatus() {
  while (!ui::KeyWaiting() && !ui::state.ExitRequested) {
    platform::Current().Wait(platform::kForever);
  }
}

bool CurrentActivityFlag(int) {
  return false;
}

}  // namespace quillon::frame
