/*
 * Checks that the configured billing file can be opened, then keeps a month-picker window open and
 * reads keys until Esc. A to L choose the months 1 to 12, X chooses all months. Each choice goes
 * to SummariseBilling, which writes the summary to a scratch file. It then shows that file in the
 * file reader, or a message when no totals were written, and deletes the scratch file. The picker
 * window stays open across choices and is closed only when the loop ends.
 */
#include "account/billing_history.h"

#include <string>

#include "account/billing_summary.h"
#include "comm/call_meter.h"
#include "platform/dos_files.h"
#include "settings/config_record.h"
#include "ui/get_key.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/text_file.h"
#include "ui/text_utils.h"
#include "ui/windows.h"
#include "util/file_reader.h"

namespace quillon::account {

namespace dos = platform::dos;

namespace {

constexpr const char* kSummaryFile = "_BILLING.HST";
constexpr int kSecondColumn = 16;

void DrawMonthPicker(ui::WindowRecord& window) {
  const int mid = ui::state.MidRow;
  ui::OpenMenuWindow("Which month?", window, mid - 5, 2, mid + 6, 31);
  ui::NextLine();
  // The key letter follows from the month number: month 1 gives 'A', month 6 'F', and in the
  // second column month 7 gives 'G'.
  for (int month = 1; month <= 6; ++month) {
    ui::MenuOption(std::string(1, static_cast<char>('A' + month - 1)), MonthName(month));
  }
  ui::NextLine();
  ui::MenuOption("Esc", "Exit");
  // The second column starts two rows below the window's first option row, at column 16. The
  // margin set next keeps the later options in that column.
  ui::MoveCursorAbsolute(kSecondColumn, mid - 3);
  ui::state.LeftMargin = kSecondColumn;
  for (int month = 7; month <= 12; ++month) {
    ui::MenuOption(std::string(1, static_cast<char>('A' + month - 1)), MonthName(month));
  }
  ui::NextLine();
  ui::MenuOption("X", "All months");
  ui::PlaceCommandCursor();
}

}  // namespace

void BillingHistory() {
  const std::string& billingFile = settings::Config.BillingFile;
  ui::TextFile probe;
  // The file is only opened and closed again, so that a missing file is reported before any window
  // is drawn.
  if (probe.OpenRead(billingFile) != dos::kOk) {
    ui::MessageBox("Billing file " + billingFile + " not found.");
    return;
  }
  probe.Close();
  ui::WindowRecord window;
  DrawMonthPicker(window);
  for (;;) {
    ui::state.HelpTopic = "Choose month";
    ui::state.HelpItem = 0;
    // The key is upper-cased, so 'c' and 'C' both choose March.
    const uint8_t key = ui::UpperCaseCopy(std::string(1, static_cast<char>(ui::GetKey())))[0];
    if (key == ui::kEsc) break;
    // A zero key is followed by a key code, which is read here and dropped.
    if (key == 0) {
      ui::ReadKeyCode();
    } else if (key >= 'A' && key <= 'L') {
      SummariseBilling(key - 'A' + 1);
    } else if (key == 'X') {
      SummariseBilling(kAllMonths);
    }
    ui::PlaceCommandCursor();
  }
  ui::CloseWindow(window);
}

void SummariseBilling(int month) {
  BillingSummary summary;
  const bool written = SummariseBillingFile(settings::Config.BillingFile, kSummaryFile, month,
                                            comm::meter.Country, summary);
  // The reader is shown only when totals were written. A file that was written but got no totals
  // falls through to the message.
  if (written && summary.SummaryWritten) {
    util::FileReader(kSummaryFile, "");
  } else if (written) {
    std::string text = month == kAllMonths
                           ? std::string("No billing history found.")
                           : "No billing history found for " + std::string(MonthName(month)) + ".";
    if (summary.Skipped > 0) {
      text += " Damaged lines skipped: " + ui::IntToText(summary.Skipped) + ".";
    }
    ui::MessageBox(text);
  } else {
    ui::MessageBox("The billing history could not be summarised.");
  }
  // The scratch file is deleted in every case, also after a failed summary.
  dos::DeleteFile(kSummaryFile);
}

}  // namespace quillon::account
