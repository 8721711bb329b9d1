/*
 * Draws the XMODEM progress window and refreshes its figures from the shared transfer state.
 * OpenTransferWindow draws eight labels in two columns of four, and the Field numbers 1 to 8
 * follow that drawing order, so ShowField writes each value at the position stored under its
 * number. ShowTransferProgress is called once per round of a transfer loop; the counts always
 * show, but the speed, efficiency and times wait for a counted block and a set start time.
 * CloseTransferWindow ends the window's life after the transfer.
 */
#include "comm/xmodem_window.h"

#include <cmath>

#include "comm/session_state.h"
#include "comm/xmodem_link.h"
#include "comm/xmodem_state.h"
#include "settings/config_record.h"
#include "ui/colours.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/screen.h"
#include "ui/text_utils.h"

namespace quillon::comm {
namespace {

constexpr int kTitleWidth = 36;
constexpr int kSecondColumn = 33;

enum Field { kBytes = 1, kBlocks, kResent, kErrors, kSpeed, kEfficiency, kElapsed, kTimeLeft };

void ShowField(int field, const std::string& text) {
  const ui::FieldPosition& at = ui::state.FieldPositions[field];
  ui::WriteAt(at.row, at.column, ui::Colour(ui::kFormValueColour), text);
}

}  // namespace

std::string NameWithoutPath(const std::string& fileName) {
  // For example, "C:\DL\FILE.ZIP" gives "FILE.ZIP" and "A:X" gives "X"; a name with neither
  // character comes back whole.
  size_t cut = fileName.find_last_of(":\\");
  return cut == std::string::npos ? fileName : fileName.substr(cut + 1);
}

std::string ElapsedText(double seconds) {
  // Zero or negative seconds show 00:00:00 and fractions are dropped; hours wrap at 100, and 3725
  // seconds show 01:02:05.
  long total = seconds > 0 ? std::lround(std::floor(seconds)) : 0;
  return ui::TwoDigits(static_cast<int>(total / 3600 % 100)) + ":" +
         ui::TwoDigits(static_cast<int>(total / 60 % 60)) + ":" +
         ui::TwoDigits(static_cast<int>(total % 60));
}

double TransferRate(double elapsed) {
  // Counts whole blocks, so a padded last block counts in full; the stored StatsBytes and
  // StatsSeconds are added to this transfer's figures.
  double bytes =
      static_cast<double>(xmodem.BlockSize) * xmodem.BlockCount + settings::Config.StatsBytes;
  double seconds = elapsed + settings::Config.StatsSeconds;
  // With no seconds at all the rate is 0 rather than a division by zero.
  return seconds > 0 ? bytes / seconds : 0;
}

void OpenTransferWindow(bool download, const std::string& fileName) {
  int rows = ui::state.ScreenRows;
  xmodem.Download = download;
  // The window takes the eleven rows above the last one, columns 1 to 65.
  ui::OpenWindow(xmodem.Window, rows - 11, 1, rows - 1, 65, true);
  std::string title =
      (download ? " Downloading " : " Uploading ") + NameWithoutPath(fileName) + " ";
  // A long file name is cut so the title stays within 36 characters.
  ui::WriteAt(rows - 11, 3, ui::Colour(ui::kTitleColour), title.substr(0, kTitleWidth));
  ui::WriteAt(rows - 10, 3, ui::Colour(ui::kTextColour), "Press Esc to abort transfer ");
  ui::MoveCursorAbsolute(ui::state.LeftMargin, rows - 8);
  ui::FormLabel(download ? " Bytes received" : "     Bytes sent", "");
  ui::FormLabel(download ? "Blocks received" : "    Blocks sent", "");
  ui::FormLabel(" Blocks re-sent", "");
  ui::FormLabel("         Errors", "");
  // The second column of labels starts at column 33; ui::state.LeftMargin stays at 33 after this
  // returns.
  ui::state.LeftMargin = kSecondColumn;
  ui::MoveCursorAbsolute(kSecondColumn, rows - 8);
  ui::FormLabel(" Transfer speed", "");
  ui::FormLabel("     Efficiency", "");
  ui::FormLabel("   Elapsed time", "");
  ui::FormLabel(" Est. time left", "");
}

void CloseTransferWindow() {
  ui::CloseWindow(xmodem.Window);
}

void ShowTransferProgress() {
  int32_t expected = session.ExpectedBlocks;
  ShowField(kBytes, ui::CountText(static_cast<int32_t>(xmodem.BlockSize) * xmodem.BlockCount));
  std::string blocks = ui::IntToText(xmodem.BlockCount);
  // With no known total (0 or less) only the count is shown.
  if (expected > 0) blocks += " of " + ui::IntToText(expected);
  ShowField(kBlocks, blocks);
  ShowField(kResent, ui::IntToText(xmodem.ResentCount));
  ShowField(kErrors, ui::IntToText(xmodem.ErrorCount));
  // Nothing beyond the counts until a block is counted and TransferStart has been set.
  if (xmodem.BlockCount <= 0 || xmodem.TransferStart < 0) return;

  double elapsed = SecondsSince(xmodem.TransferStart);
  double rate = TransferRate(elapsed);
  // A damaged configuration may hold a speed of 0; the efficiency then shows 0.
  double speed = settings::Config.Speed;
  ShowField(kSpeed, ui::RealText(rate, 1) + " bytes/sec ");
  // For example, a rate of 240 bytes a second with a configured speed of 2400 shows 100.0%.
  ShowField(kEfficiency, ui::RealText(speed > 0 ? rate / speed * 1000 : 0, 1) + "% ");
  ShowField(kElapsed, ElapsedText(elapsed));
  // For example, 100 expected blocks, 40 done, 128-byte blocks and 64 bytes a second leave 60 ×
  // 128 / 64 = 120 seconds, shown as 00:02:00.
  if (expected > 0 && xmodem.BlockCount <= expected && rate > 0) {
    double left = static_cast<double>(expected - xmodem.BlockCount) * xmodem.BlockSize / rate;
    ShowField(kTimeLeft, ElapsedText(left));
  }
}

}  // namespace quillon::comm
