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

void BulletinBoardMenu() {
  BackToMainMenu();
}
void SoftwareLibraryMenu() {
  BackToMainMenu();
}
void MailMenu() {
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

void ShowUserScripts(int top) {
  ui::BeginMenuScreen("User Scripts", false, top, 42, top + 8, 80);
  for (char digit = '3'; digit <= '9'; ++digit) {
    ui::MenuOption(std::string(1, digit), std::string(30, ' '));
  }
}

}  // namespace quillon::frame
