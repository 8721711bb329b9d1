#include "ui/get_key.h"

#include "platform/key_decoder.h"
#include "platform/keys.h"
#include "ui/menu_screen.h"
#include "ui/ui_fixture.h"
#include "ui/windows.h"

namespace quillon::ui {
namespace {

namespace scan = platform::scan;
using GetKeyTest = UiTest;

// A screen that reads keys until Esc, recording them (extended keys as 1000 + scan code).
std::vector<int> ReadUntilEsc() {
  std::vector<int> keys;
  for (uint8_t key = GetKey(); key != kEsc; key = GetKey()) {
    keys.push_back(key == 0 ? 1000 + ReadKeyCode() : key);
  }
  return keys;
}

TEST_F(GetKeyTest, HotKeysRunTheirHooksAndRestoreTheHelpContext) {
  std::vector<std::string> calls;
  state.HelpHook = [&] {
    calls.push_back("help:" + state.HelpTopic);
    state.HelpTopic = "Inside help";
    state.HelpItem = 9;
  };
  state.FileReaderHook = [&] { calls.push_back("reader"); };
  state.DosShellHook = [&] { calls.push_back("shell"); };
  state.HelpTopic = "Main menu";
  state.HelpItem = 3;
  fake.PressScan(scan::kF1);
  fake.PressScan(scan::kAltF8);
  fake.PressScan(scan::kAltF10);
  fake.PressScan(scan::F(2));
  fake.TypeText("x");
  EXPECT_EQ(GetKey(), 0);
  EXPECT_EQ(ReadKeyCode(), scan::F(2));
  EXPECT_EQ(GetKey(), 'x');
  EXPECT_EQ(calls, (std::vector<std::string>{"help:Main menu", "reader", "shell"}));
  EXPECT_EQ(state.HelpTopic, "Main menu");
  EXPECT_EQ(state.HelpItem, 3);
}

TEST_F(GetKeyTest, HotKeysReachHelpAndTheFileReaderAsOrdinaryKeys) {
  std::vector<int> in_help, in_reader;
  state.HelpHook = [&] {
    state.HelpBusy = true;
    in_help = ReadUntilEsc();
    state.HelpBusy = false;
  };
  state.FileReaderHook = [&] {
    state.FileReaderBusy = true;
    in_reader = ReadUntilEsc();
    state.FileReaderBusy = false;
  };
  fake.PressScan(scan::kF1);
  fake.PressScan(scan::kF1);     // inside help: an ordinary key
  fake.PressScan(scan::kAltF8);  // the file reader opens from help
  fake.PressScan(scan::kAltF8);  // inside the reader: an ordinary key
  fake.PressScan(scan::kF1);     // help is busy further out: an ordinary key too
  fake.TypeText("\x1b");         // leaves the reader
  fake.TypeText("\x1b");         // leaves help
  fake.TypeText("z");
  EXPECT_EQ(GetKey(), 'z');
  EXPECT_EQ(in_help, (std::vector<int>{1000 + scan::kF1}));
  EXPECT_EQ(in_reader, (std::vector<int>{1000 + scan::kAltF8, 1000 + scan::kF1}));
}

TEST_F(GetKeyTest, HotKeysWithoutAHookAreSwallowed) {
  fake.PressScan(scan::kF1);
  fake.PressScan(scan::kAltF10);
  fake.TypeText("q");
  EXPECT_EQ(GetKey(), 'q');
}

TEST_F(GetKeyTest, AltF9ReturnsEscFromThenOn) {
  fake.PressScan(scan::kAltF9);
  fake.TypeText("a");
  EXPECT_EQ(GetKey(), kEsc);
  EXPECT_TRUE(state.ExitRequested);
  EXPECT_EQ(GetKey(), kEsc);
  EXPECT_TRUE(KeyWaiting());  // the "a" is left alone
}

TEST_F(GetKeyTest, AltF9AsksTheExitQuestionFirst) {
  bool allow = false;
  int asked = 0;
  state.ConfirmExit = [&] {
    ++asked;
    return allow;
  };
  fake.PressScan(scan::kAltF9);
  fake.TypeText("a");
  EXPECT_EQ(GetKey(), 'a');  // refused: the key after it comes through
  EXPECT_FALSE(state.ExitRequested);
  allow = true;
  fake.PressScan(scan::kAltF9);
  EXPECT_EQ(GetKey(), kEsc);
  EXPECT_TRUE(state.ExitRequested);
  EXPECT_EQ(asked, 2);
}

TEST_F(GetKeyTest, AnEndAskedForFromOutsideUnwindsLikeAltF9) {
  state.ConfirmExit = [] { return false; };  // no question: the end is not the user's choice
  fake.TypeText("a");
  fake.Then([&] { fake.RequestEnd(); });
  EXPECT_EQ(ReadUntilEsc(), std::vector<int>{'a'});
  EXPECT_TRUE(state.ExitRequested);
  // The keyboard goes on giving Esc, so a screen that reads keys without GetKey ends too.
  EXPECT_EQ(ReadKeyCode(), kEsc);
  EXPECT_EQ(ReadKeyCode(), kEsc);
}

TEST_F(GetKeyTest, AltF9InsideHelpEndsHelpToo) {
  int help_keys = -1;
  state.HelpHook = [&] {
    state.HelpBusy = true;
    help_keys = static_cast<int>(ReadUntilEsc().size());
    state.HelpBusy = false;
  };
  fake.PressScan(scan::kF1);
  fake.PressScan(scan::kAltF9);
  EXPECT_EQ(GetKey(), kEsc);
  EXPECT_EQ(help_keys, 0);
}

// A menu that draws itself and opens a form window; the form reads keys until Esc.
struct NestedMenus {
  int formKeys = 0;
  int menuKeys = 0;
  void Form() {
    WindowRecord window;
    OpenWindow(window, 8, 10, 14, 60, true);
    FormLabel("Name:", "value");
    while (GetKey() != kEsc) ++formKeys;
    CloseWindow(window);
  }
  void Menu() {
    for (;;) {
      ClearScreenWithBanner();
      BeginMenuScreen("Inner menu", true, 3, 1, 24, 39);
      MenuOption("E", "Edit");
      PlaceCommandCursor();
      uint8_t key = GetKey();
      if (key == kEsc) return;
      ++menuKeys;
      if (key == 'E') Form();
    }
  }
};

TEST_F(GetKeyTest, AltF9InsideAFormUnwindsEveryMenuWithoutDrawing) {
  NestedMenus menus;
  std::vector<platform::Cell> with_form;
  fake.TypeText("E");
  fake.TypeText("ab");
  fake.Then([&] { with_form = Snapshot(); });
  fake.PressScan(scan::kAltF9);
  menus.Menu();
  EXPECT_EQ(menus.formKeys, 2);
  EXPECT_EQ(menus.menuKeys, 1);
  EXPECT_TRUE(state.ExitRequested);
  // The form's window was put back, and the menu did not draw itself again.
  auto now = Snapshot();
  EXPECT_NE(now, with_form);
  EXPECT_EQ(Text(4, 5, 6), "E Edit");
  EXPECT_EQ(Text(9, 12, 5), "     ");
}

TEST_F(GetKeyTest, BiosSwitchMustBeTheFirstParameter) {
  struct Case {
    const char* tail;
    bool bios;
  };
  for (Case c : {Case{" /V", true}, Case{" /v /K", true}, Case{" -v", true}, Case{" /K /V", false},
                 Case{" /VX", false}, Case{"", false}}) {
    SCOPED_TRACE(c.tail);
    EXPECT_EQ(BiosSwitchGiven(c.tail), c.bios);
  }
  fake.SetCommandTail(" /V /NC");
  Initialise();
  EXPECT_TRUE(state.UseBios);
}

}  // namespace
}  // namespace quillon::ui
