/*
 * Tests the file reader. ReaderDisplayText is checked directly, and whole sessions run through the
 * reader fixture: keys and Then checks are queued first, and FileReader then consumes them until
 * the final Esc returns. The sessions cover the frame, movement and paging limits, marking and
 * extracting blocks, case-insensitive search that wraps, read errors, and AskAndReadFile. After
 * each session the screen and the busy flag must be back as they were.
 */
#include "util/file_reader.h"

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "ui/menu_state.h"
#include "ui/screen.h"
#include "util/reader_fixture.h"
#include "util/reader_session.h"

namespace quillon::util {
namespace {

namespace scan = platform::scan;

// Window row 1 is screen row 3 and row 22 holds the frame line, so screen rows 3 to 21 make 19
// rows.
constexpr int kHeight = 19;  // window rows on 25 screen rows

TEST(ReaderDisplayTextTest, LineEndsTabsAndControlCharacters) {
  struct Case {
    std::string raw, shown;
  };
  // Tabs move to the next multiple of 8, so a tab after 8 characters adds a full 8 blanks. CR LF
  // and control bytes, including 0x1A, are dropped, and high bytes are kept. Text is cut at 79
  // columns, so a tab at column 75 adds only 4 blanks.
  const std::vector<Case> cases = {
      {"plain\r\n", "plain"},
      {"a\tb\t\tc", "a       b               c"},
      {"12345678\tx", "12345678        x"},
      {"x\x01y\x1a\r\n", "xy"},
      {"\r\n", ""},
      {std::string(100, 'w'), std::string(79, 'w')},
      {std::string(75, 'v') + "\tz", std::string(75, 'v') + "    "},
      {"\xB0\xDB box", "\xB0\xDB box"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReaderDisplayText(c.raw), c.shown) << c.raw;
}

TEST_F(ReaderTest, OpensWithTheFrameAndTheFirstLines) {
  WriteFile("NOTES.TXT", NumberedLines(30));
  fake.Then([&] {
    EXPECT_EQ(Text(2, 1, 15), "File notes.txt ");
    EXPECT_EQ(Cell(80, 2).attr, ui::Colour(ui::kHeadingColour));
    EXPECT_EQ(Row(22), std::string(80, '\xC4'));
    EXPECT_EQ(Cell(1, 22).attr, ui::Colour(ui::kFrameColour));
    EXPECT_TRUE(fake.ScreenContains("Mark block start"));
    EXPECT_TRUE(fake.ScreenContains("Move to top/bottom"));
    EXPECT_EQ(WindowRow(1), "Line 1");
    EXPECT_EQ(WindowRow(kHeight), "Line 19");
    EXPECT_EQ(Cell(80, 3).attr, ui::Colour(ui::kListColour));
    EXPECT_EQ(ui::ScreenCursorRow(), 3);
    EXPECT_EQ(ui::ScreenCursorColumn(), 1);
    EXPECT_TRUE(ui::state.FileReaderBusy);
    EXPECT_EQ(ui::state.HelpTopic, "File reader");
  });
  Esc();
  // The snapshot is taken before FileReader runs, so the reader must restore everything it drew.
  const auto before = Snapshot();
  FileReader("notes.txt", "");
  EXPECT_EQ(Snapshot(), before);
  EXPECT_FALSE(ui::state.FileReaderBusy);
}

TEST_F(ReaderTest, MissingFileOrEmptyNameReturnsAtOnce) {
  const auto before = Snapshot();
  FileReader("", "");
  FileReader("MISSING.TXT", "");
  EXPECT_EQ(Snapshot(), before);
  // No key wait happens, so both calls return before reading any input.
  EXPECT_EQ(fake.WaitCount(), 0);
}

TEST_F(ReaderTest, MovementStopsAtBothEnds) {
  WriteFile("NOTES.TXT", NumberedLines(30));
  Scan(scan::kUp);  // nothing above line 1
  fake.Then([&] {
    EXPECT_EQ(WindowRow(1), "Line 1");
    EXPECT_EQ(CursorWindowRow(), 1);
  });
  for (int i = 0; i < kHeight; ++i) Scan(scan::kDown);  // the last one scrolls
  fake.Then([&] {
    EXPECT_EQ(WindowRow(1), "Line 2");
    EXPECT_EQ(WindowRow(kHeight), "Line 20");
    EXPECT_EQ(CursorWindowRow(), kHeight);
  });
  Scan(scan::kEnd);
  Scan(scan::kDown);  // nothing below the last line
  fake.Then([&] {
    // End shows the last 19 lines: 30 - 19 + 1 = 12 on top.
    EXPECT_EQ(WindowRow(1), "Line 12");
    EXPECT_EQ(WindowRow(kHeight), "Line 30");
    EXPECT_EQ(CursorWindowRow(), kHeight);
  });
  Scan(scan::kHome);
  Scan(scan::kPgDn);
  fake.Then([&] {
    EXPECT_EQ(WindowRow(1), "Line 20");
    EXPECT_EQ(WindowRow(11), "Line 30");
    EXPECT_EQ(WindowRow(12), "");
    EXPECT_EQ(CursorWindowRow(), 1);
  });
  Scan(scan::kPgDn);  // past the end: the last line becomes the first row
  fake.Then([&] {
    EXPECT_EQ(WindowRow(1), "Line 30");
    EXPECT_EQ(CursorWindowRow(), 1);
  });
  Scan(scan::kUp);  // scrolls the window down
  fake.Then([&] {
    EXPECT_EQ(WindowRow(1), "Line 29");
    EXPECT_EQ(WindowRow(2), "Line 30");
  });
  Scan(scan::kPgUp);
  Scan(scan::kPgUp);
  fake.Then([&] { EXPECT_EQ(WindowRow(1), "Line 1"); });
  Scan(scan::kCtrlPgDn);
  fake.Then([&] { EXPECT_EQ(WindowRow(kHeight), "Line 30"); });
  Scan(scan::kCtrlPgUp);
  fake.Then([&] {
    EXPECT_EQ(WindowRow(1), "Line 1");
    EXPECT_EQ(CursorWindowRow(), 1);
  });
  Esc();
  FileReader("NOTES.TXT", "");
}

TEST_F(ReaderTest, ShortFileEndAndStartAtEnd) {
  WriteFile("SHORT.TXT", "one\ntwo\tend\nthree");  // no line end after the last line
  // The reader opens with the cursor on the last line. All three lines fit, so nothing scrolls.
  state.ReaderStartAtEnd = true;
  fake.Then([&] {
    EXPECT_EQ(WindowRow(1), "one");
    EXPECT_EQ(WindowRow(2), "two     end");
    EXPECT_EQ(WindowRow(3), "three");
    EXPECT_EQ(CursorWindowRow(), 3);
  });
  Scan(scan::kPgDn);
  fake.Then([&] {
    EXPECT_EQ(WindowRow(1), "three");
    EXPECT_EQ(CursorWindowRow(), 1);
  });
  Esc();
  FileReader("SHORT.TXT", "");
}

TEST_F(ReaderTest, EmptyFileStaysEmpty) {
  WriteFile("EMPTY.TXT", "");
  // None of these keys moves anything in an empty file.
  for (uint8_t key : {scan::kDown, scan::kPgDn, scan::kEnd, scan::kUp, scan::kPgUp}) Scan(key);
  fake.Then([&] {
    for (int r = 1; r <= kHeight; ++r) EXPECT_EQ(WindowRow(r), "");
    EXPECT_EQ(CursorWindowRow(), 1);
  });
  Esc();
  FileReader("EMPTY.TXT", "");
}

TEST_F(ReaderTest, LongLinesAreCut) {
  WriteFile("LONG.TXT", std::string(300, 'a') + "\r\nnext\r\n");
  fake.Then([&] {
    // Screen row 3 is window row 1. Only 79 characters are shown, and column 80 stays blank.
    EXPECT_EQ(Row(3), std::string(79, 'a') + " ");
    EXPECT_EQ(WindowRow(2), "next");
  });
  Esc();
  FileReader("LONG.TXT", "");
}

TEST_F(ReaderTest, MarkedLinesAreHighlighted) {
  WriteFile("NOTES.TXT", NumberedLines(10));
  Scan(scan::kDown);
  Scan(scan::F(7));
  Scan(scan::kDown);
  Scan(scan::kDown);
  Scan(scan::F(8));
  fake.Then([&] {
    for (int r = 1; r <= 6; ++r) {
      const bool marked = r >= 2 && r <= 4;
      EXPECT_EQ(Cell(1, r + 2).attr, ui::Colour(marked ? ui::kSelectedColour : ui::kListColour))
          << r;
      EXPECT_EQ(Cell(80, r + 2).attr, Cell(1, r + 2).attr) << r;
    }
  });
  Esc();
  FileReader("NOTES.TXT", "");
}

TEST_F(ReaderTest, ExtractWithoutABlockAsksNothing) {
  WriteFile("NOTES.TXT", NumberedLines(10));
  Scan(scan::kDown);
  // The start is marked with no end after it, so there is no block and extracting asks for no file
  // name.
  Scan(scan::F(7));  // start below the end
  fake.TypeText("x");
  fake.Then([&] { EXPECT_FALSE(fake.ScreenContains("File name:")); });
  Esc();
  FileReader("NOTES.TXT", "OUT.TXT");
  EXPECT_FALSE(platform::dos::FileExists("OUT.TXT"));
}

TEST_F(ReaderTest, ExtractAppendsTheMarkedLines) {
  const std::string block = "Line 2\r\nLine 3\r\n";
  struct Case {
    const char* existing;  // nullptr: no file yet
    const char* choice;    // the key in the file action window
    std::string expected;
  };
  // With no file the block is written as is. 'a' appends it to the old contents and 'o' replaces
  // them.
  const std::vector<Case> cases = {
      {nullptr, "", block},
      {"old\r\n", "a", "old\r\n" + block},
      {"old\r\n", "o", block},
  };
  WriteFile("NOTES.TXT", NumberedLines(5));
  for (const Case& c : cases) {
    platform::dos::DeleteFile("OUT.TXT");
    if (c.existing) WriteFile("OUT.TXT", c.existing);
    Scan(scan::kDown);
    Scan(scan::F(7));
    Scan(scan::kDown);
    Scan(scan::F(8));
    fake.TypeText("\x18");  // Ctrl-X
    // The name passed to FileReader is offered upper-cased, and Enter accepts it.
    fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("OUT.TXT")); });
    Enter();
    fake.TypeText(c.choice);
    Esc();
    FileReader("NOTES.TXT", "out.txt");
    EXPECT_EQ(ReadFile("OUT.TXT"), c.expected) << c.choice;
  }
}

TEST_F(ReaderTest, ExtractOfTheLastLineWithoutLineEnd) {
  WriteFile("NOTES.TXT", "first\r\nlast");
  Scan(scan::kEnd);
  Scan(scan::F(7));
  Scan(scan::F(8));
  fake.TypeText("X");
  Enter();
  Esc();
  FileReader("NOTES.TXT", "OUT.TXT");
  // The last line has no line end in the file, and none is added when it is extracted.
  EXPECT_EQ(ReadFile("OUT.TXT"), "last");
}

// 60 lines; "Needle" is on lines 5 and 40.
std::string NeedleFile() {
  std::string text;
  for (int i = 1; i <= 60; ++i) {
    text += "Line " + std::to_string(i) + ((i == 5 || i == 40) ? " has a\tNeedle\r\n" : "\r\n");
  }
  return text;
}

TEST_F(ReaderTest, SearchCentresTheLineFoundAndWraps) {
  WriteFile("HAY.TXT", NeedleFile());
  for (int i = 0; i < 5; ++i) Scan(scan::kDown);  // line 6
  fake.TypeText("s");
  fake.Then([&] {
    EXPECT_TRUE(fake.ScreenContains("Search string:"));
    EXPECT_TRUE(fake.ScreenContains("Exit without searching"));
    EXPECT_EQ(ui::state.HelpTopic, "Search string");
  });
  fake.TypeText("nEEDLE");
  Enter();
  fake.Then([&] {
    EXPECT_FALSE(fake.ScreenContains("Search string:"));
    // The found line is centred: 19 / 2 = row 9.
    EXPECT_EQ(CursorWindowRow(), kHeight / 2);
    EXPECT_EQ(WindowRow(kHeight / 2), "Line 40 has a   Needle");
  });
  fake.TypeText("\x13");  // Ctrl-S: again, wrapping to the top
  fake.Then([&] {
    EXPECT_EQ(WindowRow(1), "Line 1");
    EXPECT_EQ(CursorWindowRow(), 5);
  });
  Esc();
  FileReader("HAY.TXT", "");
}

TEST_F(ReaderTest, SearchFindsTheCurrentLineOnlyAfterAFullWrap) {
  WriteFile("HAY.TXT", "alpha\r\nbeta\r\ngamma\r\n");
  Scan(scan::kDown);
  fake.TypeText("S");
  fake.TypeText("bet");
  fake.TypeText("\x13");  // Ctrl-S ends editing and searches
  fake.Then([&] {
    // The search starts after "beta", wraps through "gamma" and "alpha", and finds "beta" again,
    // so the cursor stays put with no not-found message.
    EXPECT_EQ(CursorWindowRow(), 2);
    EXPECT_FALSE(fake.ScreenContains("not found"));
  });
  fake.TypeText("S");
  Esc();  // leaves the window without searching
  fake.Then([&] { EXPECT_EQ(CursorWindowRow(), 2); });
  Esc();
  FileReader("HAY.TXT", "");
}

TEST_F(ReaderTest, SearchNotFoundSaysSo) {
  WriteFile("HAY.TXT", "alpha\r\nbeta\r\n");
  fake.TypeText("sdelta");
  Enter();
  // The message quotes the string exactly as typed.
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("\"delta\" not found.")); });
  fake.TypeText(" ");
  fake.Then([&] {
    EXPECT_FALSE(fake.ScreenContains("not found"));
    EXPECT_EQ(CursorWindowRow(), 1);
  });
  Esc();
  FileReader("HAY.TXT", "");
}

TEST_F(ReaderTest, SearchLooksThroughTheWholeOfALongLine) {
  // The match lies past column 400, far beyond the 79 shown, so the search uses the whole raw
  // line.
  WriteFile("HAY.TXT", "short\r\n" + std::string(400, '.') + "far out\r\n");
  fake.TypeText("sFAR OUT");
  Enter();
  fake.Then([&] { EXPECT_EQ(CursorWindowRow(), 2); });
  Esc();
  FileReader("HAY.TXT", "");
}

TEST_F(ReaderTest, ReadErrorShowsAMessageAndReturns) {
  // A directory cannot be read as a text file, which produces the read error.
  std::filesystem::create_directory(root_ + "/FOLDER");
  const auto before = Snapshot();
  fake.Then([&] {
    EXPECT_TRUE(fake.ScreenContains("Cannot read FOLDER"));
    EXPECT_EQ(Text(25, 60, 20), "   Please wait...   ");  // blinking while the file is read
    // The bit 0x80 added to the banner colour makes the wait note blink.
    EXPECT_EQ(Cell(64, 25).attr, ui::Colour(ui::kBannerColour) ^ 0x80);
  });
  fake.TypeText(" ");
  FileReader("FOLDER", "");
  EXPECT_EQ(Snapshot(), before);
  EXPECT_FALSE(ui::state.FileReaderBusy);
}

TEST_F(ReaderTest, AskAndReadFileNamesAnExistingFile) {
  WriteFile("NOTES.TXT", "hello\r\n");
  // This value must survive both prompts untouched.
  ui::state.FieldCount = 3;
  fake.Then([&] { EXPECT_TRUE(ui::state.FileReaderBusy); });
  Esc();  // the prompt left: nothing shown, and Alt-F8 is free again
  fake.TypeText("notes.txt");
  Enter();
  fake.Then([&] { EXPECT_EQ(WindowRow(1), "hello"); });
  Esc();
  AskAndReadFile("");
  // The first call meets the queued Esc at the prompt, and the second reads the typed name.
  AskAndReadFile("");
  EXPECT_EQ(ui::state.FieldCount, 3);
  EXPECT_FALSE(ui::state.FileReaderBusy);
}

}  // namespace
}  // namespace quillon::util
