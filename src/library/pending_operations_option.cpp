#include "library/pending_operations_option.h"

#include "library/library_state.h"
#include "settings/guildhouse_table.h"
#include "ui/menu_screen.h"

namespace quillon::library {
namespace {

// The activity flags of the pending operations: outgoing items, marked topics, marked files.
constexpr int kPendingFlags[] = {settings::kOutgoingFlag, settings::kTopicsMarkedFlag,
                                 settings::kFilesMarkedFlag};

}  // namespace

void DrawPendingOperationsOption() {
  for (int flag : kPendingFlags) ui::ShowOptionMark(flag);
  ui::MenuOption("O", "Perform pending operations:");
  ui::MenuOptionMarked(settings::kOutgoingFlag, " ", "Send messages/start topics");
  ui::MenuOptionMarked(settings::kTopicsMarkedFlag, " ", "Download marked topics");
  ui::MenuOptionMarked(settings::kFilesMarkedFlag, " ", "Download/browse marked files");
}

}  // namespace quillon::library
