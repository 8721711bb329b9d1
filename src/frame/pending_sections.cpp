#include "frame/pending_sections.h"

#include "settings/program_state.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/message_box.h"
#include "ui/screen.h"

namespace quillon::frame {

namespace {

// Says that a section is not in this version and goes back to the main menu.
void NotAvailable(const std::string& section) {
  ui::MessageBox(section + " is not available in this version.");
  settings::state.NavigationCode = settings::kToMainMenu;
}

}  // namespace

void BulletinBoardMenu() {
  NotAvailable("The Bulletin Board menu");
}
void SoftwareLibraryMenu() {
  NotAvailable("The Software Library menu");
}
void MailMenu() {
  NotAvailable("The OV Mail menu");
}
void MiscOptionsMenu() {
  NotAvailable("The Miscellaneous Options menu");
}
void ScriptMenu() {
  NotAvailable("The Script menu");
}

void RunAutomaticPassOne() {
  NotAvailable("Automatic pass 1");
}
void RunAutomaticPassTwo() {
  NotAvailable("Automatic pass 2");
}
void SetScriptResult(int) {}
void RunUserScript(uint8_t) {
  NotAvailable("Running user scripts");
}

void ShowUserScripts(int top) {
  ui::BeginMenuScreen("User Scripts", false, top, 42, top + 8, 80);
  for (char digit = '3'; digit <= '9'; ++digit) {
    ui::MenuOption(std::string(1, digit), std::string(30, ' '));
  }
}

}  // namespace quillon::frame
