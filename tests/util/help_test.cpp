#include "util/help.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "frame/main_menu.h"
#include "frame/startup.h"
#include "help_compiler.h"
#include "platform/dos_files.h"
#include "platform/keys.h"
#include "support/temp_drive.h"
#include "ui/colours.h"
#include "ui/get_key.h"
#include "ui/ui_fixture.h"

namespace quillon::util {
namespace {

namespace scan = platform::scan;

constexpr uint8_t kTopLeft = 0xDA, kBottomLeft = 0xC0, kTopRight = 0xBF;

// Root is 15 columns wide (its last line with the '^') and 4 lines long.
const char* const kSource =
    "@page Root\n"
    "Root page text\n"
    " _First_ one\n"
    " _Second_ two\n"
    " _Third_ three\n"
    "@page First\n"
    "First page\n"
    "@page Second\n"
    "Second page\n"
    "@page Third\n"
    "Third page\n";

std::string Compile(const std::string& source) {
  std::string bytes;
  std::string error;
  EXPECT_TRUE(tools::CompileHelp(source, bytes, error)) << error;
  return bytes;
}

std::string ReadSourceFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class HelpTest : public ui::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    std::filesystem::create_directory(root_ + "/program");
    fake.SetProgramDirectory(root_ + "/program");
    InitialiseHelp();
  }
  void UseHelpFile(const std::string& bytes) {
    ASSERT_EQ(platform::dos::WriteWholeFile(kHelpFileName, bytes), platform::dos::kOk);
  }
  // Scripts F1 with the help context set and the cursor at (column, row).
  void F1(const std::string& topic, int item, int column, int row) {
    ui::state.HelpTopic = topic;
    ui::state.HelpItem = item;
    ui::MoveCursorAbsolute(column, row);
    fake.PressScan(scan::kF1);
  }
  // Runs the script through GetKey, which must return the "x" typed after the help keys.
  void ExpectKeyAfterHelp() {
    fake.TypeText("x");
    EXPECT_EQ(ui::GetKey(), 'x');
    EXPECT_FALSE(ui::state.HelpBusy);
  }
  uint8_t Attr(int column, int row) { return Cell(column, row).attr; }

  quillon::testing::TempDrive drive_{fake, "quillon-help"};
  const std::string root_ = drive_.Root();
};

TEST_F(HelpTest, F1OnTheMainMenuOpensItsPageFromTheFileBesideTheProgram) {
  std::filesystem::copy_file(std::string(QUILLON_BINARY_DIR) + "/QUILLON.HLP",
                             root_ + "/program/QUILLON.HLP");
  frame::InitialiseProgram();
  std::vector<platform::Cell> menu;
  fake.Then([&] { menu = Snapshot(); });
  fake.PressScan(scan::kF1);
  fake.Then([&] {
    // Placed from the cursor in "Command [ ]" (12, 24), moved up to end on row 24.
    EXPECT_EQ(Cell(13, 6).ch, kTopLeft);
    EXPECT_EQ(Text(7, 15, 35), "Every visit to Quillon starts here.");
    EXPECT_EQ(Attr(15, 7), ui::Colour(ui::kTextColour));
    EXPECT_EQ(Text(10, 42, 14), " user scripts ");
    EXPECT_EQ(Attr(42, 10), ui::Colour(ui::kSelectedColour));
    EXPECT_EQ(Text(11, 26, 26), " Miscellaneous operations ");
    EXPECT_EQ(Attr(26, 11), ui::Colour(ui::kListColour));
    EXPECT_EQ(Text(13, 26, 15), " Quillon setup ");
    EXPECT_EQ(Attr(26, 13), ui::Colour(ui::kListColour));
    EXPECT_EQ(Text(16, 26, 21), " search all messages ");
    EXPECT_EQ(Text(23, 55, 10), " Hot keys ");
    EXPECT_EQ(Attr(55, 23), ui::Colour(ui::kListColour));
    EXPECT_FALSE(fake.Video().CursorVisible());
  });
  fake.PressScan(scan::kUp);
  fake.PressKey(13);
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("These keys work on every screen")); });
  fake.PressKey(27);
  fake.PressKey(27);
  fake.Then([&] {
    EXPECT_EQ(Snapshot(), menu);
    EXPECT_TRUE(fake.Video().CursorVisible());
  });
  fake.PressKey(17);  // Ctrl-Q
  EXPECT_FALSE(frame::MainMenu());
}

TEST_F(HelpTest, CrossReferencesAreSelectedWithTheArrowsAndFollowedWithEnter) {
  UseHelpFile(Compile(kSource));
  const uint8_t list = ui::Colour(ui::kListColour);
  const uint8_t selected = ui::Colour(ui::kSelectedColour);
  // The window is at rows 2..7, columns 2..20; body line i on row 2 + i from column 4, and the
  // references' opening underscores in column 5.
  std::vector<platform::Cell> root;
  F1("root", 0, 1, 1);
  fake.Then([&] {
    EXPECT_EQ(Text(3, 4, 14), "Root page text");
    EXPECT_EQ(Text(4, 4, 12), "  First  one");
    EXPECT_EQ(Attr(5, 4), selected);  // reference 1, 6 + 2 cells
    EXPECT_EQ(Attr(12, 4), selected);
    EXPECT_EQ(Attr(13, 4), ui::Colour(ui::kTextColour));
    EXPECT_EQ(Attr(5, 5), list);
    EXPECT_EQ(Attr(5, 6), list);
  });
  fake.PressScan(scan::kUp);  // from the first to the last
  fake.Then([&] {
    EXPECT_EQ(Attr(5, 6), selected);
    EXPECT_EQ(Attr(5, 4), list);
  });
  fake.PressScan(scan::kDown);  // from the last to the first
  fake.PressScan(scan::kDown);
  fake.Then([&] {
    EXPECT_EQ(Attr(5, 5), selected);
    root = Snapshot();
  });
  fake.PressKey(13);
  std::vector<platform::Cell> second;
  fake.Then([&] {
    // Over the first page, placed from the cursor that its window left at (4, 3).
    EXPECT_EQ(Cell(5, 4).ch, kTopLeft);
    EXPECT_EQ(Text(5, 7, 11), "Second page");
    EXPECT_EQ(Text(3, 4, 14), "Root page text");
    second = Snapshot();
  });
  fake.PressScan(scan::kF1);  // inside help F1 is an ordinary key: no second help
  fake.Then([&] { EXPECT_EQ(Snapshot(), second); });
  fake.PressKey(27);
  fake.Then([&] { EXPECT_EQ(Snapshot(), root); });
  fake.PressKey(27);
  ExpectKeyAfterHelp();
}

TEST_F(HelpTest, PagesAreMovedToStayOnTheScreen) {
  UseHelpFile(Compile(kSource));
  struct Case {
    int column, row;  // cursor
    int left, top;    // where the frame's top-left corner goes
  } cases[] = {
      {1, 1, 2, 2},
      {70, 1, 62, 2},   // moved left: the right edge is column 80
      {1, 22, 2, 19},   // moved up: the bottom edge is row 24
      {80, 25, 62, 19}  // both
  };
  for (const Case& c : cases) {
    F1("Root", 0, c.column, c.row);
    fake.Then([&] {
      EXPECT_EQ(Cell(c.left, c.top).ch, kTopLeft) << c.column << "," << c.row;
      EXPECT_EQ(Cell(c.left + 18, c.top).ch, kTopRight) << c.column << "," << c.row;
      EXPECT_EQ(Cell(c.left, c.top + 5).ch, kBottomLeft) << c.column << "," << c.row;
    });
    fake.PressKey(27);
    ExpectKeyAfterHelp();
  }
}

TEST_F(HelpTest, AnItemShowsThatChildOfTheTopicDirectly) {
  UseHelpFile(Compile(kSource));
  F1("Root", 2, 1, 1);
  fake.Then([&] { EXPECT_EQ(Text(3, 4, 11), "Second page"); });
  fake.PressKey(27);
  ExpectKeyAfterHelp();
}

TEST_F(HelpTest, AnUnknownTopicIsReportedAndTheRootPageShown) {
  UseHelpFile(Compile(kSource));
  F1("Nowhere", 0, 1, 1);
  fake.Then([&] {
    EXPECT_TRUE(fake.ScreenContains("Cannot find help item for"));
    EXPECT_TRUE(fake.ScreenContains("\"Nowhere.\"  Press any key..."));
  });
  fake.TypeText(" ");
  fake.Then([&] { EXPECT_EQ(Text(3, 4, 14), "Root page text"); });
  fake.PressKey(27);
  ExpectKeyAfterHelp();
}

TEST_F(HelpTest, AMissingUnreadableOrDamagedFileSaysWhyHelpIsNotAvailable) {
  std::string good = Compile(kSource);
  std::string badChild = good;
  badChild[12] = '\x7F';  // the root's first child points past the end of the file
  struct Case {
    const char* what;
    std::string bytes;  // empty: no help file at all
    const char* why;
  } cases[] = {
      {"missing", "", "was not found."},
      {"unreadable", "", "cannot be read (Access denied)."},
      {"too short", "\x04\x00", "is damaged."},
      {"child count past the end", std::string("\x09\0\0\0\0\0\0\0\xFF", 9), "is damaged."},
      {"child past the end", badChild, "is damaged."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::dos::DeleteFile(kHelpFileName);
    std::filesystem::remove_all(root_ + "/program/QUILLON.HLP");
    if (!c.bytes.empty()) UseHelpFile(c.bytes);
    // A directory in the help file's place cannot be read, whoever runs the program.
    if (std::string(c.what) == "unreadable") {
      std::filesystem::create_directory(root_ + "/program/QUILLON.HLP");
    }
    std::vector<platform::Cell> before = Snapshot();
    F1("Missing", 0, 5, 5);
    fake.Then([&] {
      EXPECT_TRUE(fake.ScreenContains("Help is not available: QUILLON.HLP"));
      EXPECT_TRUE(fake.ScreenContains(c.why));
    });
    fake.TypeText(" ");
    fake.Then([&] { EXPECT_EQ(Snapshot(), before); });
    ExpectKeyAfterHelp();
    EXPECT_TRUE(fake.Video().CursorVisible());
    EXPECT_EQ(ui::ScreenCursorColumn(), 5);
  }
}

// Every help topic the screens set as a string literal, menus and forms alike, has its page.
TEST(HelpPagesTest, EveryHelpTopicOfTheCodeHasAPage) {
  std::string bytes;
  std::string error;
  ASSERT_TRUE(tools::CompileHelp(
      ReadSourceFile(std::string(QUILLON_SOURCE_DIR) + "/help/quillon.help"), bytes, error))
      << error;
  HelpFile file;
  file.Assign(bytes);
  // Menus assign the topic; forms pass it to the form loop.
  const std::regex assignment(R"((?:HelpTopic\s*=|RunFormLoop\()\s*"([^"]*)\")");
  std::set<std::string> topics;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::string(QUILLON_SOURCE_DIR) + "/src")) {
    std::string text = ReadSourceFile(entry.path().string());
    for (std::sregex_iterator it(text.begin(), text.end(), assignment), end; it != end; ++it)
      topics.insert((*it)[1]);
  }
  for (const std::string& topic : topics) {
    uint32_t position = 0;
    EXPECT_EQ(FindHelpNode(file, HelpUpperCase(topic), 0, kHelpRootNode, position),
              HelpSearch::Found)
        << "no help page for \"" << topic << "\"";
  }
}

}  // namespace
}  // namespace quillon::util
