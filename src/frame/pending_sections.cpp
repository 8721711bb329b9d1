#include "frame/pending_sections.h"

#include "settings/program_state.h"
#include "ui/menu_state.h"
#include "ui/message_box.h"

namespace quillon::frame {

namespace {

// Says that a section is not in this version and goes back to the main menu.
void NotAvailable(const std::string& section) {
  ui::MessageBox(section + " is not available in this version.");
  settings::state.NavigationCode = settings::kToMainMenu;
}

}  // namespace

void RunAutomaticPassOne() {
  NotAvailable("Automatic pass 1");
}
void RunAutomaticPassTwo() {
  NotAvailable("Automatic pass 2");
}

}  // namespace quillon::frame
