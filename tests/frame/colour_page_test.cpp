#include "frame/exit_reminder.h"
#include "frame/frame_fixture.h"
#include "frame/main_menu.h"
#include "frame/setup.h"
#include "platform/dos_files.h"
#include "platform/keys.h"
#include "settings/config_file.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"

namespace quillon::frame {
namespace {

namespace scan = platform::scan;
using ColourPageTest = FrameTest;

// Where the colour screens' table lies in QUILLON.CFG with no GuildHouse: after the version,
// the count, the two pseudo-entries, the port, the speed and the monochrome table.
constexpr size_t kColourTableOffset = 5 + 2 + 2 * 300 + 2 + 2 + 14;

TEST(ColourChanges, StepAsTheScreenAllows) {
  using C = ColourChange;
  struct Case {
    uint8_t from;
    ColourChange change;
    bool monochrome;
    uint8_t to;
  };
  const Case cases[] = {
      {0x0F, C::NextForeground, false, 0x08},  // white on black becomes dark grey
      {0x08, C::PreviousForeground, false, 0x0F},
      {0x8A, C::NextForeground, false, 0x8B},  // blink kept
      {0x1F, C::NextBackground, false, 0x2F},
      {0x70, C::NextBackground, false, 0x00},
      {0x07, C::PreviousBackground, false, 0x77},
      {0x07, C::NextForeground, true, 0x0F},
      {0x0F, C::NextForeground, true, 0x01},
      {0x01, C::PreviousForeground, true, 0x0F},
      {0x09, C::NextBackground, true, 0x70},  // the background keys act like the others
      {0x70, C::PreviousBackground, true, 0x09},
      {0x1F, C::NextForeground, true, 0x1F},  // not in the cycle: kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.from));
    EXPECT_EQ(ChangeColour(c.from, c.change, c.monochrome), c.to);
  }
}

TEST_F(ColourPageTest, SamplesInTheirColoursAndTheChosenOneBlinks) {
  fake.Then([&] {
    struct Sample {
      int row, column;
      std::string text;
      uint8_t attr;
    };
    const Sample samples[] = {
        {1, 35, "Quillon 1.01", 0xCF},  // item 2, chosen first: blinking
        {3, 1, "\xDA\xC4", 0x09},
        {3, 3, " Sample menu ", 0x0E},
        {15, 3, "Command [ ]", 0x0E},
        {5, 3, "Menu heading one", 0x1F},
        {10, 3, "Menu heading two", 0x1F},
        {6, 5, "X Sample option", 0x0B},
        {13, 7, "Finally", 0x0A},
        {5, 42, "ATZ", 0x03},
        {8, 42, "CONNECT", 0x03},
        {9, 42, "U#SECRET\xFASECRET\xFASEC,615;1", 0x03},
        {18, 2, "Sample text editor message", 0x03},
        {17, 1, "\xDA\xC4", 0x09},
        {12, 42, "\xDA\xC4", 0x09},
        {18, 42, "\xDA\xC4", 0x09},
        {23, 80, "\xD9", 0x09},
        {13, 44, "To:  G.HOLLIS,RUDU.J", 0x0B},
        {15, 44, "Sub:", 0x0B},
        {15, 49, "Tobin's grades    ", 0x0A},
        {19, 43, "Letter to R.TARRO re New ship        ", 0x06},
        {20, 43, "Letter to G.HOLLIS re Tobin's grades ", 0x1F},
        {21, 43, "Forwarding item 8675309 to C.PELLOWS ", 0x06},
        {3, 42, "Sample user script echo", 0x04},
        {4, 42, "Log onto \"615;1\"", 0x04},
        {24, 3, "Esc Exit", 0x0B},
        {24, 21, "\x1B/\x1A Foreground", 0x0B},
        {24, 39, "Ctrl-\x1B/\x1A Background", 0x0B},
        {25, 3, "\x18/\x19 Select item", 0x0B},
        {25, 23, "I Intensity", 0x0B},
        {25, 38, "PgUp/PgDn Other configuration", 0x0B},
    };
    for (const Sample& s : samples) {
      SCOPED_TRACE(s.text);
      EXPECT_EQ(Text(s.row, s.column, static_cast<int>(s.text.size())), s.text);
      EXPECT_EQ(Cell(s.column, s.row).attr, s.attr);
    }
    EXPECT_EQ(ui::state.HelpTopic, "Color Configuration");
  });
  fake.TypeText(kEsc);
  EXPECT_EQ(ColourPage(), ui::kEsc);
  EXPECT_EQ(Cell(36, 1).attr, 0x4F);  // it blinks no more
  EXPECT_EQ(ui::state.AttributeTable, ui::kColourDefaults);
}

TEST_F(ColourPageTest, KeysChooseAnItemAndChangeItsColour) {
  // While the page waits for a key, the chosen item's colour has the blink bit on.
  auto banner = [&] { return ui::state.AttributeTable[1] & 0x7F; };
  fake.PressScan(scan::kRight);
  fake.Then([&] {
    EXPECT_EQ(banner(), 0x48);
    EXPECT_EQ(Cell(36, 1).attr, 0xC8);  // drawn again, still blinking
  });
  fake.TypeText("i");
  fake.Then([&] { EXPECT_EQ(banner(), 0x40); });
  fake.TypeText("I");
  fake.PressScan(scan::kCtrlRight);
  fake.Then([&] { EXPECT_EQ(banner(), 0x58); });
  fake.PressScan(scan::kCtrlLeft);
  fake.PressScan(scan::kLeft);
  fake.Then([&] { EXPECT_EQ(banner(), 0x4F); });
  fake.PressScan(scan::kUp);  // item 1 does not blink
  fake.Then([&] {
    EXPECT_EQ(Cell(36, 1).attr, 0x4F);
    EXPECT_EQ(Cell(3, 24).attr, 0x0B);
  });
  fake.PressScan(scan::kUp);  // round to item 13, the script echo
  fake.Then([&] { EXPECT_EQ(Cell(42, 3).attr, 0x84); });
  fake.PressScan(scan::kDown);
  fake.PressScan(scan::kDown);
  fake.PressScan(scan::kDown);  // item 3, the frames
  fake.PressScan(scan::kRight);
  fake.Then([&] {
    EXPECT_EQ(ui::state.AttributeTable[2], 0x8A);
    EXPECT_EQ(Cell(1, 3).attr, 0x8A);
    EXPECT_EQ(Text(3, 3, 13), " Sample menu ");  // the title stays on its frame
    EXPECT_EQ(Cell(4, 3).attr, 0x0E);
  });
  fake.PressScan(scan::kPgDn);
  EXPECT_EQ(ColourPage(), scan::kPgDn);
  EXPECT_EQ(ui::state.AttributeTable[2], 0x0A);
  EXPECT_EQ(Cell(1, 3).attr, 0x0A);
}

TEST_F(ColourPageTest, MonochromeScreenStepsThroughItsAttributes) {
  fake.SetAdapter(platform::Adapter::Mono);
  ui::InitialiseScreen();
  ui::Initialise();
  InitialiseProgram();
  fake.Then([&] {
    EXPECT_TRUE(fake.ScreenContains("\x1B/\x1A Change attribute"));
    EXPECT_FALSE(fake.ScreenContains("Intensity"));
    EXPECT_EQ(Cell(36, 1).attr, 0xF0);
  });
  fake.TypeText("I");  // no intensity on a monochrome screen
  fake.Then([&] { EXPECT_EQ(ui::state.AttributeTable[1], 0xF0); });  // blinking
  fake.PressScan(scan::kRight);
  fake.Then([&] { EXPECT_EQ(ui::state.AttributeTable[1], 0x87); });
  fake.PressScan(scan::kCtrlRight);
  fake.Then([&] { EXPECT_EQ(ui::state.AttributeTable[1], 0x8F); });
  fake.TypeText(kEsc);
  ColourPage();

  ExitReminder();  // the monochrome table takes the change, the colour table keeps its own
  ASSERT_TRUE(settings::LoadConfiguration());
  EXPECT_EQ(settings::Config.MonoColours[1], 0x0F);
  EXPECT_EQ(settings::Config.ColourColours[1], 0x4F);
}

TEST_F(ColourPageTest, AColourChangedInSetupIsOnTheMainMenuAndInTheFile) {
  fake.PressScan(scan::F(5));
  fake.PressScan(scan::kPgDn);
  fake.PressScan(scan::kRight);  // the banner: white on red becomes dark grey on red
  fake.TypeText(kEsc);
  EXPECT_TRUE(MainMenu());
  DrawMainMenu();
  EXPECT_EQ(Cell(36, 1).attr, 0x48);
  EXPECT_EQ(Cell(3, 5).attr, 0x1F);

  ExitReminder();
  std::string bytes;
  ASSERT_EQ(platform::dos::ReadWholeFile(settings::kConfigFileName, bytes), platform::dos::kOk);
  ASSERT_GT(bytes.size(), kColourTableOffset + 14);
  EXPECT_EQ(bytes.substr(kColourTableOffset, 3), "\x07\x48\x09");
  ui::state.AttributeTable = ui::kColourDefaults;
  ASSERT_TRUE(settings::LoadConfiguration());
  EXPECT_EQ(ui::state.AttributeTable[1], 0x48);
}

}  // namespace
}  // namespace quillon::frame
