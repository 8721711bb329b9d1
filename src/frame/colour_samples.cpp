#include "frame/colour_samples.h"

#include <initializer_list>
#include <string>

#include "comm/incoming.h"
#include "settings/config_record.h"
#include "ui/colours.h"
#include "ui/help_lines.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace quillon::frame {
namespace {

// The key help at the bottom, the sample of the normal colour.
void DrawKeyHelp() {
  ui::BeginBottomHelp(2);
  ui::BottomHelpItem("Esc", "Exit");
  ui::BottomHelpItem(ui::kUpDownKeys, "Select item");
  if (ui::MonochromeScreen()) {
    ui::BottomHelpItem(ui::kLeftRightKeys, "Change attribute");
    ui::BottomHelpItem("", "");
  } else {
    ui::BottomHelpItem(ui::kLeftRightKeys, "Foreground");
    ui::BottomHelpItem("  I", "Intensity");
    ui::BottomHelpItem(std::string(" Ctrl-") + ui::kLeftRightKeys, "Background");
  }
  ui::BottomHelpItem("PgUp/PgDn", "Other configuration");
}

// The frames of the sample menu and of the three sample boxes.
void DrawFrames() {
  ui::DrawBox(3, 1, 15, 39);
  ui::DrawBox(17, 1, 21, 39);
  ui::DrawBox(12, 42, 16, 80);
  ui::DrawBox(18, 42, 23, 80);
}

// The title and the command prompt of the sample menu, which stand on its frame.
void DrawTitles(uint8_t colour) {
  ui::WriteAt(3, 3, colour, " Sample menu ");
  ui::WriteAt(15, 3, colour, ui::kCommandPrompt);
}

// Lines written into a text window of their own, as the terminal, the editor and user scripts
// write them; the text window is the whole screen again afterwards.
void DrawWindowText(int top, int left, int bottom, int right, uint8_t colour,
                    std::initializer_list<std::string> lines) {
  uint8_t savedColour = ui::screen.TextColour;
  ui::SetTextWindow(left, top, right, bottom);
  ui::screen.TextColour = colour;
  ui::ClearWindow();
  bool first = true;
  for (const std::string& line : lines) {
    if (!first) ui::WriteText("\r\n");
    ui::WriteText(line);
    first = false;
  }
  ui::screen.TextColour = savedColour;
  ui::SetTextWindow(1, 1, 80, ui::state.ScreenRows);
}

// A log-on as the terminal shows it: the user number and password echoed as the mask.
std::string MaskedLogOnLine() {
  return "U#" + comm::MaskText(settings::kUserIdLength + 1 + settings::kPasswordLength) + ",615;1";
}

void WriteLines(int row, int column, uint8_t colour, std::initializer_list<const char*> lines) {
  for (const char* line : lines) ui::WriteAt(row++, column, colour, line);
}

}  // namespace

uint8_t& ItemColour(int item) {
  int entry = item < kColourItems ? item : ui::kScriptEchoColour;
  return ui::state.AttributeTable[static_cast<size_t>(entry - 1)];
}

void DrawColourSample(int item) {
  if (ui::state.ExitRequested) return;
  uint8_t colour = ItemColour(item);
  switch (item) {
    case 1:
      DrawKeyHelp();
      break;
    case 2:
      ui::DrawBanner();
      break;
    case 3:
      DrawFrames();
      DrawTitles(ItemColour(4));
      break;
    case 4:
      DrawTitles(colour);
      break;
    case 5:
      ui::WriteAt(5, 3, colour, "Menu heading one");
      ui::WriteAt(10, 3, colour, "Menu heading two");
      break;
    case 6:
      WriteLines(6, 5, colour, {"X", "Y", "Z"});
      WriteLines(11, 5, colour, {"A", "B", "C"});
      break;
    case 7:
      WriteLines(6, 7, colour, {"Sample option", "Another option", "Still another"});
      WriteLines(11, 7, colour, {"More options", "Even more", "Finally"});
      break;
    case 8:
      DrawWindowText(5, 42, 11, 80, colour,
                     {"ATZ", "OK", "QNJM0109474", "CONNECT", MaskedLogOnLine()});
      DrawWindowText(18, 2, 20, 38, colour, {"Sample text editor message"});
      break;
    case 9:
      WriteLines(13, 44, colour, {"To: ", "cc: ", "Sub:"});
      break;
    case 10:
      WriteLines(13, 49, colour,
                 {"G.HOLLIS,RUDU.J   ", "E.HOLLIS          ", "Tobin's grades    "});
      break;
    case 11:
      ui::WriteAt(19, 43, colour, "Letter to R.TARRO re New ship        ");
      ui::WriteAt(21, 43, colour, "Forwarding item 8675309 to C.PELLOWS ");
      break;
    case 12:
      ui::WriteAt(20, 43, colour, "Letter to G.HOLLIS re Tobin's grades ");
      break;
    default:
      DrawWindowText(3, 42, 4, 80, colour, {"Sample user script echo", "Log onto \"615;1\""});
      break;
  }
}

}  // namespace quillon::frame
