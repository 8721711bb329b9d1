/*
 * Drains the noted problems through TakeNotices, so each is shown once: in message boxes off line,
 * as notes on line.
 */
#include "library/library_notices.h"

#include "comm/online_screen.h"
#include "library/library_state.h"
#include "ui/message_box.h"

namespace quillon::library {

void ShowNotices() {
  for (const std::string& text : TakeNotices()) ui::MessageBox(text);
}

void ShowNoticesOnline() {
  for (const std::string& text : TakeNotices()) comm::ShowOnlineNote(text);
}

}  // namespace quillon::library
