/*
 * Tests for the main configuration page of setup. They cover how it is drawn, how each kind of
 * field accepts or refuses input, password masking, the ring of configuration sets and how they
 * are saved, reopening the serial port, the modem commands used on the next call, help lookup for
 * each field, and paging to and from the colour page. Each test queues key presses and `Then`
 * checks on the fake keyboard before calling `ConfigurationPage()`, which uses them up in order
 * until Esc. The results are then read from the shared `Config`, `ui::state` and `comm::serial` or
 * from the saved file.
 */
#include <sys/stat.h>

#include <memory>

#include "comm/log_on.h"
#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "editor/editor_state.h"
#include "frame/exit_reminder.h"
#include "frame/frame_fixture.h"
#include "frame/setup.h"
#include "platform/dos_files.h"
#include "platform/key_decoder.h"
#include "platform/keys.h"
#include "platform/serial_test_support.h"
#include "platform/serial_uart.h"
#include "settings/config_file.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/transcript.h"
#include "util/help_file.h"

namespace quillon::frame {
namespace {

namespace scan = platform::scan;
namespace dos = platform::dos;
using settings::Config;

// Size of one saved set as laid out at the end of QUILLON.CFG; the last 8 bytes, from offset 1038,
// are the ring links checked below.
constexpr size_t kSetRecordSize = 1046;

// Fixture for these tests; it also undoes the dialer and serial-port state that some tests set up.
class ConfigurationPageTest : public FrameTest {
 protected:
  // The dialer and serial hardware are reset before the base teardown, so a far end or port set up
  // by one test never reaches the next.
  void TearDown() override {
    platform::SetInProcessDialer(nullptr);
    platform::ResetSerialHardware();
    FrameTest::TearDown();
  }
  // From field 1 down to field n.
  void GoToField(int n) {
    // Assumes the page starts on field 1: n = 1 queues no keys and n = 9 queues eight Down
    // presses.
    for (int i = 1; i < n; ++i) fake.PressScan(scan::kDown);
  }
  // The value of field n on the page, in the given number of columns.
  std::string FieldText(int n, int width) {
    // The index is the field number itself, so FieldPositions[9] holds the place of the COM port
    // field.
    const ui::FieldPosition& at = ui::state.FieldPositions[static_cast<size_t>(n)];
    return Text(at.row, at.column, width);
  }
  uint16_t Divisor() {
    uint16_t base = comm::serial.PortBase;
    // Sets the divisor-latch bit so that the base port and base+1 read back the low and high
    // divisor bytes.
    platform::PortOut(base + platform::uart::kLineControl, platform::uart::kDivisorLatch);
    auto divisor = static_cast<uint16_t>(platform::PortIn(base) | platform::PortIn(base + 1) << 8);
    // Writes 0x03, which leaves the latch bit clear so the base port reaches the data register
    // again.
    platform::PortOut(base + platform::uart::kLineControl, 0x03);
    return divisor;
  }
};

TEST_F(ConfigurationPageTest, DrawnAsLaidOutWithThePasswordMasked) {
  fake.Then([&] {
    EXPECT_EQ(Text(2, 1, 42), "\xDA\xC4 Orvia/Modem/Options Configuration menu ");
    EXPECT_EQ(Text(23, 1, 3), "\xC0\xC4\xC4");
    struct Line {
      int row;
      std::string left;   // from column 3
      std::string right;  // from column 38
    };
    const Line lines[] = {
        {4, "Orvia options:", ""},
        {5, "      Phone number: 5551212        ", "Video options:"},
        {6, "           User ID: HRQ93861", "   Long screen EGA: N"},
        {7, "          Password: ********", "GuildHouse options:"},
        {8, "   OV Mail address: J.DOE       ", "   Use usual marks? N"},
        {9, "  Prompt character: \"?\" (63)  ", "     Use Xmodem-1k? Y"},
        {10, "   Break character: ^C (3)   ", "Editor options:"},
        {11, "Prime-time rate/hr: 35.00   ", " Default to insert? Y"},
        {12, "    Non-prime-time: 5.00    ", "OV Mail options:"},
        {13, "Modem options:", "   Automatic Xmodem? Y"},
        {14, "COM: port (1 to 4): 1      ", " Input archive file: INPUT.TXT          "},
        {15, "             Speed: 1200   ", "Output archive file: OUTPUT.TXT         "},
        {16, "     Reset command: ATZ           ", "Quillon options:"},
        {17, "      Dial command: ATDT          ", "      Script file name: SCRIPT.TXT      "},
        {18, "Command terminator: ^M            ", "Address list file name: ADDRESS.TXT     "},
        {19, "Connection message: CONNECT       ", "     Billing file name: BILLING.TXT     "},
        {20, "     No connection: NO CARRIER    ", "    Time-out (seconds): 60.0    "},
    };
    for (const Line& line : lines) {
      SCOPED_TRACE(line.row);
      EXPECT_EQ(Text(line.row, 3, static_cast<int>(line.left.size())), line.left);
      EXPECT_EQ(Text(line.row, 38, static_cast<int>(line.right.size())), line.right);
      // The gap between the end of the left text and column 38 must be blank; for "Orvia options:"
      // (14 characters) that is 21 blanks from column 17.
      EXPECT_EQ(Text(line.row, 3 + static_cast<int>(line.left.size()),
                     35 - static_cast<int>(line.left.size())),
                std::string(35 - line.left.size(), ' '));
    }
    // Row 21, below the last fields, is blank inside the frame.
    EXPECT_EQ(Text(21, 2, 78), std::string(78, ' '));
    EXPECT_EQ(Row(24).substr(0, 71),
              "  Esc Exit                   F3 Create new config set   F5 Previous set");
    EXPECT_EQ(Row(25).substr(0, 67),
              "  PgUp/PgDn Other sections   F4 Delete this set         F6 Next set");
    EXPECT_EQ(Cell(4, 2).attr, 0x0E);   // title
    EXPECT_EQ(Cell(3, 4).attr, 0x1F);   // heading
    EXPECT_EQ(Cell(3, 5).attr, 0x0B);   // label
    EXPECT_EQ(Cell(23, 5).attr, 0x0A);  // value
    // The cursor starts on the value of field 1, the phone number, at column 23 of row 5.
    EXPECT_EQ(ui::ScreenCursorColumn(), 23);
    EXPECT_EQ(ui::ScreenCursorRow(), 5);
    EXPECT_EQ(ui::state.HelpTopic, "Main Configuration");
    EXPECT_EQ(ui::state.HelpItem, 1);
  });
  fake.TypeText(kEsc);
  EXPECT_EQ(ConfigurationPage(), ui::kEsc);
}

// Each case starts from the defaults, types into one field and presses Enter. The display and the
// stored value are checked while the page is still open and again after Esc.
TEST_F(ConfigurationPageTest, EachKindOfFieldTakesWhatIsTypedAndShowsIt) {
  struct Case {
    int field;
    const char* typed;
    const char* shown;  // the page after the field was left
    // Checks the stored value; it is called both inside the page and after it returns.
    std::function<bool()> stored;
  };
  // The display can be shorter than what is stored: the phone number shows only its first 14
  // characters but keeps all 18. File names are shown in capitals, with the space in "mail in"
  // turned into a dash.
  const Case cases[] = {
      {1, "555 0100 ext 12345", "555 0100 ext 1 ",
       [] { return Config.PhoneNumber == "555 0100 ext 12345"; }},
      {2, "abc123", "ABC123  ", [] { return Config.UserId == "ABC123"; }},
      {4, "r.tarro", "R.TARRO      ", [] { return Config.MailAddress == "R.TARRO"; }},
      {5, ">", "\">\" (62) ", [] { return Config.PromptChar == '>'; }},
      {6, "\x02", "^B (2)   ", [] { return Config.BreakChar == '\x02'; }},
      {7, "12", "12.00   ", [] { return Config.PrimeRate == 12.0; }},
      {9, "4", "4      ", [] { return Config.ComPort == 4; }},
      {10, "9600", "9600   ", [] { return Config.Speed == 9600; }},
      {11, "ATZ&F1E0V1Q0X4S0=0", "ATZ&F1E0V1Q0X4", [] { return Config.ResetCommand.size() == 18; }},
      {13, "^M^J", "^M^J          ", [] { return Config.CommandTerminator == "^M^J"; }},
      {16, "y", "Y", [] { return Config.LongScreenEga && ui::state.LongScreenEga; }},
      {19, "n", "N", [] { return !Config.DefaultInsert && !editor::editorState.InsertMode; }},
      {21, "c:\\mail in.txt", "C:\\MAIL-IN.TXT     ",
       [] {
         return settings::GuildHouses.Entry(settings::kMailEntry).InputArchive == "C:\\MAIL-IN.TXT";
       }},
      {25, "calls.txt", "CALLS.TXT       ", [] { return Config.BillingFile == "CALLS.TXT"; }},
      {26, "30", "30.0    ", [] { return Config.TimeoutSeconds == 30.0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    settings::SetDefaults();
    GoToField(c.field);
    fake.TypeText(c.typed);
    fake.TypeText(kEnter);
    fake.Then([&] {
      EXPECT_EQ(FieldText(c.field, static_cast<int>(std::string(c.shown).size())), c.shown);
      // Enter moves on to the next field and wraps from field 26 to 1: field 25 gives help item
      // 26, and field 26 gives 1.
      EXPECT_EQ(ui::state.HelpItem, c.field % 26 + 1);  // Enter went on to the next field
      EXPECT_TRUE(c.stored());
    });
    fake.TypeText(kEsc);
    EXPECT_EQ(ConfigurationPage(), ui::kEsc);
    EXPECT_TRUE(c.stored());
  }
}

// A refused value can't be left by Enter, Down or PgDn. After the same text is typed again before
// each of those keys, the page is still on the same field and the stored value is unchanged.
TEST_F(ConfigurationPageTest, RejectedValuesKeepTheUserInTheField) {
  struct Case {
    int field;
    const char* typed;
    std::function<bool()> unchanged;
  };
  const Case cases[] = {
      {9, "5", [] { return Config.ComPort == 1; }},
      {9, "0", [] { return Config.ComPort == 1; }},
      {10, "1", [] { return Config.Speed == 1200; }},
      {10, "fast", [] { return Config.Speed == 1200; }},
      {7, "\x18", [] { return Config.PrimeRate == 35.0; }},  // Ctrl-X empties the field
      {16, "X", [] { return !Config.LongScreenEga; }},
      {26, "0", [] { return Config.TimeoutSeconds == 60.0; }},
      {26, "0.5", [] { return Config.TimeoutSeconds == 60.0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.field) + " " + c.typed);
    GoToField(c.field);
    fake.TypeText(c.typed);
    fake.TypeText(kEnter);
    fake.TypeText(c.typed);
    fake.PressScan(scan::kDown);
    fake.TypeText(c.typed);
    // PgDn would normally go to the colour page; here the screen must still show the configuration
    // menu.
    fake.PressScan(scan::kPgDn);  // not even the way out of the page
    fake.Then([&] {
      EXPECT_EQ(ui::state.HelpItem, c.field);
      EXPECT_TRUE(fake.ScreenContains("Orvia/Modem/Options Configuration menu"));
      EXPECT_TRUE(c.unchanged());
    });
    fake.TypeText(kEsc);  // the field holds its old value again, which may be left
    EXPECT_EQ(ConfigurationPage(), ui::kEsc);
    EXPECT_TRUE(c.unchanged());
  }
}

// Alt-F9 leaves the page even when the field holds a refused value ("9" for the COM port), and the
// refused value is not stored.
TEST_F(ConfigurationPageTest, AltF9LeavesAFieldWhoseValueIsRefused) {
  GoToField(9);
  fake.TypeText("9");
  fake.PressScan(scan::kAltF9);
  EXPECT_EQ(ConfigurationPage(), ui::kEsc);
  EXPECT_EQ(Config.ComPort, 1);
}

TEST_F(ConfigurationPageTest, ThePasswordIsInTheClearOnlyWhileItsFieldIsEdited) {
  GoToField(3);
  fake.Then([&] { EXPECT_EQ(FieldText(3, 9), "MOSSFERN "); });
  fake.TypeText("sesame1");
  // While the field is being edited, the typed text is shown in the clear and in lower case.
  fake.Then([&] { EXPECT_EQ(FieldText(3, 9), "sesame1  "); });
  fake.TypeText(kEnter);
  fake.Then([&] {
    // After Enter the seven characters show as asterisks, and neither spelling of the password
    // appears anywhere on the screen.
    EXPECT_EQ(FieldText(3, 9), "*******  ");
    EXPECT_FALSE(fake.ScreenContains("SESAME1"));
    EXPECT_FALSE(fake.ScreenContains("sesame1"));
  });
  fake.PressScan(scan::F(3));  // a new set, drawn afresh: still masked
  fake.Then([&] {
    EXPECT_EQ(FieldText(3, 9), "*******  ");
    EXPECT_FALSE(fake.ScreenContains("SESAME1"));
  });
  fake.TypeText(kEsc);
  ConfigurationPage();
  // The password is stored in capitals even though it was typed in lower case.
  EXPECT_EQ(Config.Password, "SESAME1");
}

// F3 makes a copy of the current set and puts it in front, F5 and F6 step through the ring, and F4
// deletes the current set. On saving, the current set goes in the main part of the file and the
// others go after the set count.
TEST_F(ConfigurationPageTest, SetsAreCreatedSwitchedAndDeletedAndSavedInRingOrder) {
  fake.PressScan(scan::F(3));  // a copy of the only set, in front of it
  fake.Then([&] {
    EXPECT_EQ(Config.SetCount(), 2);
    EXPECT_EQ(FieldText(1, 7), "5551212");
  });
  fake.TypeText("5550001");
  // "5550001" was typed into the new set before F6, so it stays with that set; the set after it
  // still shows the original number.
  fake.PressScan(scan::F(6));  // what was typed stays with the new set
  fake.Then([&] {
    EXPECT_EQ(FieldText(1, 14), "5551212       ");
    EXPECT_EQ(ui::state.HelpItem, 1);  // the field is kept
  });
  fake.PressScan(scan::F(5));
  fake.Then([&] { EXPECT_EQ(FieldText(1, 14), "5550001       "); });
  fake.PressScan(scan::F(3));
  fake.TypeText("5550002");
  fake.PressScan(scan::kDown);
  fake.TypeText("NEWUSER");
  // The deleted set is the one made by the second F3, together with "5550002" and "NEWUSER"; the
  // page moves to the set that followed it and stays on field 2.
  fake.PressScan(scan::F(4));  // back to the set that followed the one deleted
  fake.Then([&] {
    EXPECT_EQ(Config.SetCount(), 2);
    EXPECT_EQ(FieldText(1, 14), "5550001       ");
    EXPECT_EQ(FieldText(2, 8), "HRQ93861");
    EXPECT_EQ(ui::state.HelpItem, 2);
  });
  fake.TypeText(kEsc);
  ConfigurationPage();

  ExitReminder();
  std::string bytes;
  ASSERT_EQ(dos::ReadWholeFile(settings::kConfigFileName, bytes), dos::kOk);
  // The current set is in the main part, the other one follows the set count.
  EXPECT_NE(bytes.find("\x07"
                       "5550001"),
            std::string::npos);
  // With two sets the single extra set record is the last kSetRecordSize bytes of the file.
  size_t set = bytes.size() - kSetRecordSize;
  // The two bytes just before that record hold the set count, 2, low byte first.
  EXPECT_EQ(bytes.substr(set - 2, 2), std::string("\x02\x00", 2));
  EXPECT_EQ(bytes.substr(set, 8),
            "\x07"
            "5551212");
  EXPECT_EQ(bytes.substr(set + 256, 2), "\xB0\x04");          // 1200
  // Strings are stored with a length byte in front: 5 for "J.DOE", 8 for the user ID and for the
  // password.
  EXPECT_EQ(bytes.substr(set + 270, 6), "\x05J.DOE");         // mail address
  EXPECT_EQ(bytes.substr(set + 526, 9), "\x08HRQ93861");      // user ID
  EXPECT_EQ(bytes.substr(set + 782, 9), "\x08MOSSFERN");      // password
  EXPECT_EQ(bytes.substr(set + 1038), std::string(8, '\0'));  // the ring links
  struct stat status {};
  ASSERT_EQ(stat((directory + "/QUILLON.CFG").c_str(), &status), 0);
  // The saved file can be read and written only by its owner.
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  // Resetting to the defaults first proves that loading restores both sets, with the current one
  // first.
  settings::SetDefaults();
  ASSERT_TRUE(settings::LoadConfiguration());
  EXPECT_EQ(Config.PhoneNumber, "5550001");
  ASSERT_EQ(Config.SetCount(), 2);
  EXPECT_EQ(Config.Sets[1].PhoneNumber, "5551212");
}

TEST_F(ConfigurationPageTest, SevenSetsAtMostAndTheLastOneStays) {
  // F4 on the only set is ignored, so there is always at least one set.
  fake.PressScan(scan::F(4));  // the only set: nothing happens
  fake.Then([&] { EXPECT_EQ(Config.SetCount(), 1); });
  // Eight F3 presses stop at seven sets; the eighth does nothing.
  for (int i = 0; i < 8; ++i) fake.PressScan(scan::F(3));
  fake.Then([&] { EXPECT_EQ(Config.SetCount(), 7); });
  fake.TypeText(kEsc);
  ConfigurationPage();
}

// Closing the page reopens the port with the chosen speed and COM port. Call statistics are kept
// only when the speed is unchanged.
TEST_F(ConfigurationPageTest, ANewSpeedReopensThePortAndClearsTheStatistics) {
  struct Case {
    const char* speed;
    uint16_t divisor;
    int32_t bytes;
  } cases[] = {{"1200", 96, 24000}, {"2400", 48, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    // The statistics start as if they were gathered at 1200 bytes per second, with 24000 bytes in
    // 200 seconds.
    Config.StatsSpeed = Config.Speed = 1200;
    Config.StatsBytes = 24000;
    Config.StatsSeconds = 200;
    GoToField(10);
    fake.TypeText(c.speed);
    fake.TypeText(kEsc);
    ConfigurationPage();
    EXPECT_EQ(comm::serial.Settings.Speed, Config.Speed);
    // The UART divisor is 115200 divided by the speed: 96 for 1200 and 48 for 2400.
    EXPECT_EQ(Divisor(), c.divisor);
    EXPECT_EQ(Config.StatsSpeed, Config.Speed);
    EXPECT_EQ(Config.StatsBytes, c.bytes);
    // At the same speed the bytes and seconds are kept; a new speed sets both to zero, and
    // StatsSpeed follows the new speed.
    EXPECT_EQ(Config.StatsSeconds, c.bytes == 0 ? 0 : 200);
  }
  GoToField(9);
  fake.TypeText("2");
  fake.TypeText(kEsc);
  ConfigurationPage();
  // COM port 2 reopens the port at base 0x2F8.
  EXPECT_EQ(comm::serial.PortBase, 0x2F8);
}

// The reset and dial commands changed on the page take the place of the defaults (ATZ and ATDT) on
// the next call.
TEST_F(ConfigurationPageTest, TheNextCallResetsAndDialsWithTheNewCommands) {
  auto far = std::make_shared<platform::testing::TestFarEnd::Shared>();
  // A test far end answers calls to 5550100, so the dial can connect and the log-on can begin.
  platform::testing::AnswerNumber("5550100", far);
  // The page opens on field 1, so this becomes the phone number before GoToField moves on.
  fake.TypeText("5550100");
  GoToField(11);
  fake.TypeText("AT&F");
  fake.PressScan(scan::kDown);
  fake.TypeText("ATDP");
  fake.TypeText(kEsc);
  ConfigurationPage();
  // The modem echoes each command line it takes into the on-line window.
  std::string shown;
  // Every line written to the on-line window is gathered in `shown`, one per line, so the order of
  // the commands can be checked.
  ui::SetTranscript([&shown](const std::string& line) { shown += line + "\n"; });
  // The queued Esc ends the log-on, which lets GoToPage return.
  fake.PressKey(platform::KeyForChar(ui::kEsc), 30);  // gives up the log-on
  comm::BeginOnlineScreen();
  comm::GoToPage("");
  ui::SetTranscript(nullptr);
  EXPECT_NE(shown.find("AT&F\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("ATDP5550100\n"), std::string::npos) << shown;
  EXPECT_LT(shown.find("AT&F"), shown.find("ATDP"));
  // Neither default command may appear; only the new ones are sent.
  EXPECT_EQ(shown.find("ATZ"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("ATDT"), std::string::npos) << shown;
  EXPECT_NE(far->received.find('H'), std::string::npos);  // the log-on reached the far end
}

// Help must hold a page for every field from 1 to 26 and a topic for the colour page.
TEST_F(ConfigurationPageTest, F1InEveryFieldFindsItsHelp) {
  util::HelpFile file;
  ASSERT_EQ(file.Open("QUILLON.HLP", {QUILLON_BINARY_DIR}), dos::kOk);
  const char* titles[] = {"Phone number",
                          "User ID",
                          "Password",
                          "OV Mail address",
                          "Prompt character",
                          "Break character",
                          "Prime-time rate",
                          "Non-prime-time rate",
                          "COM port",
                          "Speed",
                          "Reset command",
                          "Dial command",
                          "Command terminator",
                          "Connection message",
                          "No connection message"};
  for (int item = 1; item <= 26; ++item) {
    SCOPED_TRACE(item);
    // Fields 1 to 15 are found under the main configuration topic and fields 16 to 26 under the
    // continued setup topic.
    std::string topic = item <= 15 ? "MAIN CONFIGURATION" : "QUILLON SETUP (CONTINUED)";
    uint32_t position = 0;
    ASSERT_EQ(util::FindHelpNode(file, topic, item, util::kHelpRootNode, position),
              util::HelpSearch::Found);
    util::HelpPage page;
    ASSERT_TRUE(util::ReadHelpPage(file, position, page));
    // Fields 16..26 are more than a page can lead to: they show the page that lists them.
    EXPECT_EQ(page.title, item <= 15 ? titles[item - 1] : "Quillon setup (continued)");
  }
  uint32_t position = 0;
  EXPECT_EQ(util::FindHelpNode(file, "COLOR CONFIGURATION", 0, util::kHelpRootNode, position),
            util::HelpSearch::Found);
}

// Setup has two pages in a ring: PgUp and PgDn both move between the configuration page and the
// colour page. Values typed on one page survive a visit to the other.
TEST_F(ConfigurationPageTest, SetupMovesBetweenThePagesAndRebuildsTheOnlineScreen) {
  fake.TypeText("5550100");
  // The colour page opens on item 2, so the six Down presses below reach item 8.
  fake.PressScan(scan::kPgUp);  // from the first page, PgUp wraps round to the colour page
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains(" Sample menu ")); });
  fake.PressScan(scan::kDown);
  fake.PressScan(scan::kDown);
  fake.PressScan(scan::kDown);
  fake.PressScan(scan::kDown);
  fake.PressScan(scan::kDown);
  fake.PressScan(scan::kDown);  // item 8, the running text
  // Right steps the foreground of item 8 from 0x03 to 0x04.
  fake.PressScan(scan::kRight);
  fake.PressScan(scan::kPgUp);
  fake.Then([&] { EXPECT_EQ(FieldText(1, 14), "5550100       "); });
  fake.PressScan(scan::kPgDn);
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains(" Sample menu ")); });
  fake.PressScan(scan::kPgDn);
  fake.Then([&] { EXPECT_EQ(FieldText(1, 14), "5550100       "); });
  fake.TypeText(kEsc);
  // Setup runs both pages again with the same queued keys and then rebuilds the on-line screen
  // from the new colour table.
  frame::Setup();
  EXPECT_EQ(Config.Sets[0].PhoneNumber, "5550100");
  EXPECT_EQ(ui::state.AttributeTable[7], 0x04);
  // Item 8 is entry 7 of the attribute table, and the on-line window takes its text colour from
  // that entry.
  EXPECT_EQ(comm::OnlineScreen.TextColour, 0x04);  // the on-line window's new colour
}

}  // namespace
}  // namespace quillon::frame
