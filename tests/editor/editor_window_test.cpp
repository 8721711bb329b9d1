/*
 * Tests the interactive Edit loop and SetEditWindow on the fake screen and keyboard. Keys and
 * checks queued with Then are placed on the fake before Edit runs, so each check sees the screen
 * after the keys queued before it. Edit returns the key that ended it: an ordinary exit key, or
 * the scan code of an extended one. SetUp installs the fake before initialising the screen, UI and
 * editor, and turns DefaultInsert on, so insert mode is on unless a test changes the setting
 * before Show.
 */
#include "editor/editor_window.h"

#include <gtest/gtest.h>

#include "editor/editor_file.h"
#include "editor/editor_fixture.h"
#include "platform/dos_files.h"
#include "platform/fake/fake_platform.h"
#include "platform/keys.h"
#include "settings/config_record.h"
#include "support/temp_drive.h"
#include "ui/get_key.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace quillon::editor::testing {
namespace {

namespace scan = platform::scan;
using platform::MakeKeyWord;

// The attribute passed to SetEditWindow, against which the tests compare AttrAt.
constexpr uint8_t kColour = 0x1E;

// An editor window at rows 5..9, columns 11..31 (20 columns of text) on the fake screen.
class EditorWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetCurrent(&fake_);
    ui::InitialiseScreen();
    ui::Initialise();
    InitialiseEditor();
    settings::Config.DefaultInsert = true;
  }
  void TearDown() override { platform::SetCurrent(nullptr); }
  void Show(const std::vector<std::string>& lines) {
    SetLines(text_, lines);
    SetEditWindow(text_, 5, 11, 9, 31, kColour);
  }
  // Window row r (1-based) as shown: the 20 text columns.
  std::string WindowRow(int r) { return fake_.ScreenRow(5 + r - 2).substr(10, 20); }
  void Control(char letter) {
    // A control letter gives character code letter - 'A' + 1, e.g. 'K' gives 11, with scan code 0.
    fake_.PressKey(MakeKeyWord(0, static_cast<uint8_t>(letter - 'A' + 1)));
  }
  uint8_t EditUntilEsc(const EditProcs& procs = {}) {
    // Esc is queued after everything else the test queued, and 27 is the exit key, so Edit ends
    // only once those keys are used up.
    fake_.PressKey(MakeKeyWord(scan::kEsc, 27));
    return Edit(text_, MakeKeySet({27}), MakeKeySet({scan::F(10)}), procs);
  }

  platform::FakePlatform fake_;
  quillon::testing::TempDrive drive_{fake_, "quillon-editwin"};
  EditorText text_;
};

TEST_F(EditorWindow, TheWindowShowsTheTextInItsColourAndFollowsTyping) {
  Show({"|Dear\tSir,", "|"});
  // Window row 1 is fake screen row 4 and text columns 10 to 29, counted from 0. The tab pads
  // "Dear" with four blanks to column 9.
  EXPECT_EQ(WindowRow(1), "Dear    Sir,        ");
  EXPECT_EQ(WindowRow(2), std::string(20, ' '));
  EXPECT_EQ(fake_.AttrAt(10, 4), kColour);
  EXPECT_EQ(fake_.AttrAt(29, 4), kColour);
  // Columns 10 to 29 carry the colour, and column 30 does not.
  EXPECT_NE(fake_.AttrAt(30, 4), kColour);  // the window's last column stays free

  fake_.PressScan(scan::kDown);
  // Twenty-five characters in 20 columns: the line breaks after "fox ", "jumps" goes to window row
  // 3, and the cursor ends 5 columns into it, at screen row 6.
  fake_.TypeText("the quick brown fox jumps");
  fake_.Then([&] {
    EXPECT_EQ(WindowRow(2), "the quick brown fox ");
    EXPECT_EQ(WindowRow(3), "jumps               ");
    EXPECT_EQ(fake_.Video().CursorColumn(), 10 + 5);
    EXPECT_EQ(fake_.Video().CursorRow(), 6);
  });
  EXPECT_EQ(EditUntilEsc(), 27);
  EXPECT_EQ(Lines(text_),
            (std::vector<std::string>{"|Dear\tSir,", "|the quick brown fox ", "jumps"}));
}

TEST_F(EditorWindow, ExitKeysTakePrecedenceAndExtendedKeysReturnTheirScanCode) {
  Show({"|abc"});
  fake_.PressKey(MakeKeyWord(scan::kEnter, 13));
  // Because 13 is an exit key, Enter ends the edit before it can break the line, and the text is
  // unchanged.
  EXPECT_EQ(Edit(text_, MakeKeySet({13}), MakeKeySet({}), {}), 13);
  EXPECT_EQ(Lines(text_), (std::vector<std::string>{"|abc"}));
  fake_.PressScan(scan::F(10));
  EXPECT_EQ(Edit(text_, MakeKeySet({27}), MakeKeySet({scan::F(10)}), {}), scan::F(10));
}

TEST_F(EditorWindow, InsertModeStartsFromTheConfigurationAndShapesTheCursor) {
  settings::Config.DefaultInsert = false;
  Show({"|abc"});
  fake_.Then([&] { EXPECT_EQ(fake_.Video().CursorStart(), 0); });  // full block: overwrite
  fake_.TypeText("X");
  fake_.PressScan(scan::kIns);
  fake_.Then([&] { EXPECT_EQ(fake_.Video().CursorStart(), 6); });
  fake_.TypeText("Y");
  Control('V');
  fake_.Then([&] { EXPECT_EQ(fake_.Video().CursorStart(), 0); });
  EditUntilEsc();
  EXPECT_EQ(Lines(text_), (std::vector<std::string>{"|XYbc"}));
  EXPECT_EQ(fake_.Video().CursorStart(), 6);  // the normal cursor again
}

TEST_F(EditorWindow, MovingPastTheWindowScrollsItByOneRow) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 12; ++i) lines.push_back("|line " + std::to_string(i));
  Show(lines);
  for (int i = 0; i < 6; ++i) fake_.PressScan(scan::kDown);
  fake_.Then([&] {
    EXPECT_EQ(WindowRow(1), "line 3              ");
    EXPECT_EQ(WindowRow(5), "line 7              ");
    EXPECT_EQ(fake_.Video().CursorRow(), 8);
  });
  fake_.PressScan(scan::kCtrlPgDn);
  fake_.Then([&] { EXPECT_EQ(WindowRow(5), "line 12             "); });
  // Ctrl-Q then R goes back to the start of the text.
  Control('Q');
  fake_.TypeText("r");
  fake_.Then([&] { EXPECT_EQ(WindowRow(1), "line 1              "); });
  EditUntilEsc();
  EXPECT_EQ(fake_.BeepCount(), 2);  // the Ctrl-Q prefix
}

TEST_F(EditorWindow, CtrlKRReadsAFileAtTheCursor) {
  ASSERT_EQ(platform::dos::WriteWholeFile("QUOTE.TXT", "one\r\n two\r\n"), platform::dos::kOk);
  Show({"|"});
  int asked = 0;
  EditProcs procs;
  // The procedure supplies the name in editorState.EditorFileName; the lowercase name still opens
  // QUOTE.TXT, and its lines come in at the cursor.
  procs.fileName = [&] {
    ++asked;
    editorState.EditorFileName = "quote.txt";
  };
  Control('K');
  fake_.TypeText("r");
  Control('K');
  // Since F1 only ends the Ctrl-K prefix, the file-name procedure is asked once.
  fake_.PressScan(scan::kF1);  // an extended key after the prefix does nothing
  EditUntilEsc(procs);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Lines(text_), (std::vector<std::string>{"|one ", "| two "}));
  EXPECT_EQ(WindowRow(2), " two                ");

  EditProcs none;  // without a file-name procedure Ctrl-K R does nothing
  Control('K');
  fake_.TypeText("R");
  EditUntilEsc(none);
  EXPECT_EQ(Lines(text_), (std::vector<std::string>{"|one ", "| two "}));
}

TEST_F(EditorWindow, TheIdleProcedureRunsWhileWaitingWithoutSpinning) {
  Show({"|"});
  int idle = 0, refresh = 0;
  EditProcs procs;
  procs.idle = [&] { ++idle; };
  procs.refresh = [&] { ++refresh; };
  // Each key waits one second, so Edit sits idle for about two seconds in all.
  fake_.TypeText("a", 1.0);
  fake_.PressKey(MakeKeyWord(scan::kEsc, 27), 1.0);
  Edit(text_, MakeKeySet({27}), {}, procs);
  EXPECT_EQ(refresh, 2);
  EXPECT_GT(idle, 10);  // about one call per timer tick over two seconds
  EXPECT_LT(idle, 100);
}

TEST_F(EditorWindow, AnExitRequestEndsTheEditWithEsc) {
  Show({"|"});
  EditProcs procs;
  // The key procedure reads keys through ui::GetKey. Alt-F9 read there leaves ExitRequested set,
  // and Edit then returns 27 although both exit sets are empty; the "a" typed before it stays in
  // the text.
  procs.key = [] { editorState.EditorKey = static_cast<char>(ui::GetKey()); };
  fake_.TypeText("a");
  fake_.PressScan(scan::kAltF9);
  EXPECT_EQ(Edit(text_, MakeKeySet({}), MakeKeySet({}), procs), 27);
  EXPECT_TRUE(ui::state.ExitRequested);
  EXPECT_EQ(Lines(text_), (std::vector<std::string>{"|a"}));
}

}  // namespace
}  // namespace quillon::editor::testing
