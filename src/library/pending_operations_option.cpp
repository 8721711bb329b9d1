#include "library/pending_operations_option.h"

#include "library/library_state.h"
#include "settings/guildhouse_table.h"
#include "ui/menu_screen.h"

namespace quillon::library {
namespace {

// The activity flags of the outgoing items and of the marked topics.

}  // namespace

void DrawPendingOperationsOption() {
  for (int flag :
       {settings::kOutgoingFlag, settings::kTopicsMarkedFlag, settings::kFilesMarkedFlag})
    ui::ShowOptionMark(flag);
  ui::MenuOption("O", "Perform pending operations:");
  ui::MenuOptionMarked(settings::kOutgoingFlag, " ", "Send messages/start topics");
  ui::MenuOptionMarked(settings::kTopicsMarkedFlag, " ", "Download marked topics");
  ui::MenuOptionMarked(settings::kFilesMarkedFlag, " ", "Download/browse marked files");
}

}  // namespace quillon::library
