#include "library/pending_operations_option.h"

#include "library/library_state.h"
#include "ui/menu_screen.h"

namespace quillon::library {
namespace {

// The activity flags of the outgoing items and of the marked topics.
constexpr int kOutgoingFlag = 2;
constexpr int kTopicsMarkedFlag = 3;

}  // namespace

void DrawPendingOperationsOption() {
  for (int flag : {kOutgoingFlag, kTopicsMarkedFlag, kFilesMarkedFlag}) ui::ShowOptionMark(flag);
  ui::MenuOption("O", "Perform pending operations:");
  ui::MenuOptionMarked(kOutgoingFlag, " ", "Send messages/start topics");
  ui::MenuOptionMarked(kTopicsMarkedFlag, " ", "Download marked topics");
  ui::MenuOptionMarked(kFilesMarkedFlag, " ", "Download/browse marked files");
}

}  // namespace quillon::library
