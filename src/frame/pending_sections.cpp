#include "frame/pending_sections.h"

#include "board/topic_list.h"
#include "mail/offline_reader.h"
#include "platform/dos_files.h"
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

// Until the section menus exist, a GuildHouse's letter reads the captured messages.
void BulletinBoardMenu() {
  if (!platform::dos::FileExists(mail::ReaderMessageFile(false))) {
    NotAvailable("The Bulletin Board menu");
    return;
  }
  board::LoadTopicList();  // for the topic names; the dispatcher frees it
  mail::ReadMessagesOffline(false);
  settings::state.NavigationCode = settings::kToMainMenu;
}
void SoftwareLibraryMenu() {
  NotAvailable("The Software Library menu");
}

void RunAutomaticPassOne() {
  NotAvailable("Automatic pass 1");
}
void RunAutomaticPassTwo() {
  NotAvailable("Automatic pass 2");
}

}  // namespace quillon::frame
