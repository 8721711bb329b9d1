/*
 * Builds the damaged-file notice from the name and the problem, then shows it as an on-line note
 * when a call's window is up, or else in a message box.
 */
#include "board/damaged_file_notice.h"

#include "comm/online_screen.h"
#include "ui/message_box.h"
#include "ui/text_utils.h"

namespace quillon::board {

void ShowDamagedFile(const std::string& name, const std::string& problem, bool online) {
  if (problem.empty()) return;
  const std::string text = ui::DamagedFileNotice(name, problem);
  if (online) {
    comm::ShowOnlineNote(text);
  } else {
    ui::MessageBox(text);
  }
}

}  // namespace quillon::board
