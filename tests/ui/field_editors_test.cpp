/*
 * Drives the field editors with scripted keystrokes on a fake platform. Keys are queued first; the
 * editor then runs, consumes them and returns the key that ended the edit. The fixture lays out a
 * two-field form, so each editor finds its field's screen position by field number. Then callbacks
 * check the screen at the moment the editor reaches that point in the queue. The last test runs
 * the form loop with a callback standing in for each field's editor.
 */
#include "ui/field_editors.h"

#include "platform/keys.h"
#include "ui/colours.h"
#include "ui/dates.h"
#include "ui/form_loop.h"
#include "ui/menu_screen.h"
#include "ui/ui_fixture.h"

namespace quillon::ui {
namespace {

namespace scan = platform::scan;

// Keys of a script: text is typed, "<" names an extended key or a control key.
struct Key {
  // Zero means an extended key: Press sends only the scan code.
  uint8_t character = 0;
  uint8_t scanCode = 0;
};
// Control keys carry both their character and a scan code. The Ctrl-X and Ctrl-A scan codes are
// given as plain numbers.
const Key kRight{0, scan::kRight}, kLeft{0, scan::kLeft}, kHome{0, scan::kHome},
    kEnd{0, scan::kEnd}, kDel{0, scan::kDel}, kIns{0, scan::kIns}, kCtrlEnd{0, scan::kCtrlEnd},
    kUp{0, scan::kUp}, kDown{0, scan::kDown}, kF5{0, scan::F(5)}, kEnterKey{kEnter, scan::kEnter},
    kEscKey{kEsc, scan::kEsc}, kBack{kBackspace, scan::kBackspace}, kCtrlXKey{kCtrlX, 45},
    kCtrlAKey{kCtrlA, 30};

class FieldEditorsTest : public UiTest {
 protected:
  // FormLabel records each field's position, which the editors below look up by field number 1 or
  // 2.
  void SetUp() override {
    UiTest::SetUp();
    state.LeftMargin = 3;
    MoveCursorAbsolute(3, 5);
    FormLabel("Name:", "");  // field 1 at column 9, row 5
    FormLabel("Date:", "");  // field 2 at column 9, row 6
  }
  // Only queues the keys in order; nothing reads them until an editor runs.
  void Press(std::initializer_list<Key> keys) {
    for (const Key& key : keys) {
      if (key.character == 0) {
        fake.PressScan(key.scanCode);
      } else {
        fake.PressKey(platform::MakeKeyWord(key.scanCode, key.character));
      }
    }
  }
  // Queues the keys, then the typed text, then the ending keys, and only then runs EditField on
  // field 1, so the whole script is already waiting when editing starts. The text is taken by
  // value and returned as edited, and the ending key is kept in ending_.
  std::string Edit(std::string text, int maxLength, std::initializer_list<Key> keys,
                   const std::string& typed = "", std::initializer_list<Key> after = {kEnterKey}) {
    Press(keys);
    fake.TypeText(typed);
    Press(after);
    ending_ = EditField(text, maxLength, 1, kFormExitKeys, kFormExitScanCodes);
    return text;
  }
  uint8_t ending_ = 0;
};

TEST_F(FieldEditorsTest, LineEditorKeys) {
  // Length 10 caps every result. Typing 12 letters keeps ABCDEFGHIJ, overwriting at the end of a
  // full field adds nothing, and a 13-character start value is cut to 10. Replacing the old value
  // happens only when the typed key is the very first one.
  const struct {
    bool insert;
    std::string start;
    std::vector<Key> keys;
    std::string typed;
    std::string result;
  } cases[] = {
      {true, "OLD", {}, "ABC", "ABC"},            // the first key typed replaces the value
      {false, "OLD", {kRight}, "X", "OXD"},       // overwrite
      {true, "OLD", {kRight}, "X", "OXLD"},       // insert
      {true, "OLD", {kRight, kIns}, "X", "OXD"},  // Ins toggles for this edit
      {true, "", {}, "  hi  ", "hi"},             // blanks go when the field is left
      {true, "OLD", {kEnd, kBack}, "", "OL"},
      {true, "OLD", {kRight, kLeft, kLeft, kDel}, "", "LD"},
      {true, "OLD", {kRight, kCtrlEnd}, "", "O"},
      {true, "OLD", {kRight, kCtrlXKey}, "Z", "Z"},
      {true, "OLD", {kF5, kHome}, "Q", "QOLD"},      // an unknown key still ends the first key
      {true, "", {}, "ABCDEFGHIJKL", "ABCDEFGHIJ"},  // nothing beyond the field's length
      {false, "ABCDEFGHIJ", {kEnd}, "X", "ABCDEFGHIJ"},
      {true, "TOO LONG TEXT", {kEnd}, "", "TOO LONG T"},
  };
  // The per-case keys are pressed before Edit queues its own, so they reach the editor first.
  // DefaultInsert supplies the insert mode each edit starts in.
  for (const auto& c : cases) {
    state.DefaultInsert = [&c] { return c.insert; };
    for (const Key& key : c.keys) Press({key});
    EXPECT_EQ(Edit(c.start, 10, {}, c.typed), c.result) << c.start << " " << c.typed;
    EXPECT_EQ(ending_, kEnter);
  }
}

// The Then check runs after "AB" is typed but before Down. The value is padded to 11 cells in the
// value colour from column 9, and the cursor sits just after B, at column 11.
TEST_F(FieldEditorsTest, ValueIsShownPaddedInTheValueColourAndExitKeysEndIt) {
  fake.TypeText("AB");
  fake.Then([&] {
    EXPECT_EQ(Text(5, 9, 11), "AB         ");
    EXPECT_EQ(Cell(9, 5).attr, Colour(kFormValueColour));
    EXPECT_EQ(Cell(18, 5).attr, Colour(kFormValueColour));
    EXPECT_EQ(fake.Video().CursorColumn() + 1, 11);
  });
  // Down is one of the form's exit scan codes, so it ends the edit and comes back as its scan
  // code. Esc also ends the edit and leaves the value as given.
  EXPECT_EQ(Edit("", 10, {}, "", {kDown}), "AB");
  EXPECT_EQ(ending_, scan::kDown);
  EXPECT_EQ(Edit("X", 10, {kEscKey}), "X");
  EXPECT_EQ(ending_, kEsc);
}

// The edit width is 5, yet six cells are checked. After eight letters the view scrolls so the
// cursor past H stays visible, and after Home it shows the start again.
TEST_F(FieldEditorsTest, ScrollingTextKeepsTheCursorInView) {
  std::string text;
  fake.TypeText("ABCDEFGH");
  fake.Then([&] { EXPECT_EQ(Text(5, 9, 6), "EFGH  "); });
  Press({kHome});
  fake.Then([&] { EXPECT_EQ(Text(5, 9, 6), "ABCDE "); });
  Press({kEnterKey});
  EXPECT_EQ(EditScrollingText(text, 5, 1, kFormExitKeys, kFormExitScanCodes, 255), kEnter);
  EXPECT_EQ(text, "ABCDEFGH");

  text.clear();
  // The last argument caps the text, so 300 typed characters leave 255.
  fake.TypeText(std::string(300, 'x'));
  Press({kEnterKey});
  EditScrollingText(text, 36, 1, kFormExitKeys, kFormExitScanCodes, 255);
  EXPECT_EQ(text.size(), 255u);
}

// Each typed editor returns 0 when the text does not convert, and the value stays unchanged. A
// good value returns the exit key: y sets the flag, while X is refused and the flag stays true.
TEST_F(FieldEditorsTest, TypedFieldsRejectBadValues) {
  bool flag = false;
  fake.TypeText("y");
  Press({kEnterKey});
  EXPECT_EQ(EditYesNo(1, flag, kFormExitKeys, kFormExitScanCodes), kEnter);
  EXPECT_TRUE(flag);
  fake.TypeText("X");
  Press({kEnterKey});
  EXPECT_EQ(EditYesNo(1, flag, kFormExitKeys, kFormExitScanCodes), 0);
  EXPECT_TRUE(flag);

  const struct {
    std::string typed;
    bool number, word;
    int value;
  } numbers[] = {
      {"12", true, true, 12},        {"-5", false, false, 0},    {"", false, false, 0},
      {"40000", false, true, 40000}, {"70000", false, false, 0}, {"1x", false, false, 0},
      {"+7", true, true, 7},
  };
  // Each case feeds both editors in turn. Ctrl-X clears the field, the text is typed and Enter
  // ends the edit, twice. In these rows -5 is refused by both, 40000 fits only the unsigned word,
  // 70000 fits neither, and a leading plus is accepted.
  for (const auto& c : numbers) {
    int16_t number = 3;
    uint16_t word = 3;
    Press({kCtrlXKey});
    fake.TypeText(c.typed);
    Press({kEnterKey, kCtrlXKey});
    fake.TypeText(c.typed);
    Press({kEnterKey});
    EXPECT_EQ(EditNumber(1, number, kFormExitKeys, kFormExitScanCodes), c.number ? kEnter : 0)
        << c.typed;
    EXPECT_EQ(number, c.number ? c.value : 3) << c.typed;
    EXPECT_EQ(EditWord(1, word, kFormExitKeys, kFormExitScanCodes), c.word ? kEnter : 0) << c.typed;
    EXPECT_EQ(word, c.word ? c.value : 3) << c.typed;
  }

  // A stored real is redrawn with two decimals, so 12 shows as 12.00. Trailing junk makes the
  // whole value fail.
  double real = 35;
  fake.TypeText("12");
  Press({kEnterKey});
  EXPECT_EQ(EditReal(1, real, kFormExitKeys, kFormExitScanCodes), kEnter);
  EXPECT_EQ(real, 12.0);
  fake.Then([&] { EXPECT_EQ(Text(5, 9, 5), "12.00"); });
  fake.TypeText("1.5x");
  Press({kEnterKey});
  EXPECT_EQ(EditReal(1, real, kFormExitKeys, kFormExitScanCodes), 0);
  EXPECT_EQ(real, 12.0);

  // 870229 is not a date, so the day stays as it was and the field is redrawn from it as 800101. A
  // valid date is stored as its day number.
  int32_t day = 723214;
  fake.TypeText("870229");
  Press({kEnterKey});
  EXPECT_EQ(EditDate(2, day, kFormExitKeys, kFormExitScanCodes), 0);
  EXPECT_EQ(day, 723214);
  fake.Then([&] { EXPECT_EQ(Text(6, 9, 6), "800101"); });
  fake.TypeText("880229");
  Press({kEnterKey});
  EXPECT_EQ(EditDate(2, day, kFormExitKeys, kFormExitScanCodes), kEnter);
  EXPECT_EQ(DayToDateText(day), "880229");
}

// EditChar stores the raw key and shows it as a caret form with its code in brackets. The F5 after
// it leaves the value alone, and Down, an exit scan code, ends the edit.
TEST_F(FieldEditorsTest, EditCharTakesAnyKeyUntilAnExitKey) {
  char c = '?';
  Press({kCtrlAKey, kF5});
  fake.Then([&] { EXPECT_EQ(Text(5, 9, 9), "^A (1)   "); });
  Press({kDown});
  EXPECT_EQ(EditChar(1, c, KeySet{kEnter}, kFormExitScanCodes), scan::kDown);
  EXPECT_EQ(c, '\x01');
}

// Up from field 1 wraps to field 3, Enter from field 3 wraps to field 1, and 0 keeps field 1. Two
// Downs then reach field 3, where Ctrl-S ends the loop with field left at 3. HelpItem follows the
// current field, and HelpTopic takes the form's title.
TEST_F(FieldEditorsTest, FormLoopMovesBetweenFieldsAndWraps) {
  std::vector<int> visited;
  std::vector<uint8_t> endings = {scan::kUp, kEnter, 0, scan::kDown, scan::kDown, kCtrlS};
  size_t next = 0;
  int field = 1;
  uint8_t key = RunFormLoop("Test form", 3, field, [&](int f) {
    visited.push_back(f);
    EXPECT_EQ(state.HelpItem, f);
    return endings[next++];
  });
  EXPECT_EQ(key, kCtrlS);
  EXPECT_EQ(visited, (std::vector<int>{1, 3, 1, 1, 2, 3}));
  EXPECT_EQ(field, 3);
  EXPECT_EQ(state.HelpTopic, "Test form");
}

}  // namespace
}  // namespace quillon::ui
