/*
 * Shows the current GuildHouse's known categories in a centred window and asks for a category
 * number. ChooseCategory reloads the topic list on every round so the names it shows are fresh.
 * Ctrl-U updates the category list and draws the window again, keeping the number already typed.
 */
#include "board/category_chooser.h"

#include <algorithm>
#include <string>
#include <vector>

#include "board/topic_refresh.h"
#include "mail/topic_list.h"
#include "ui/colours.h"
#include "ui/field_editors.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/screen.h"
#include "ui/text_utils.h"
#include "ui/windows.h"

namespace quillon::board {
namespace {

constexpr uint8_t kCtrlU = 0x15;
constexpr int kRowsPerColumn = 15;
constexpr int kListWidth = 55;
constexpr int kLeft = 10;
constexpr int kRight = 70;

// Draws the window with the known categories and the question; the number's field.
int ShowCategories(ui::WindowRecord& window, int16_t category) {
  std::vector<int> known;
  for (int k = 1; k <= mail::kCategoryCount; ++k) {
    if (!mail::topics.CategoryNames[static_cast<size_t>(k)].empty()) known.push_back(k);
  }
  int n = static_cast<int>(known.size());
  int rows = std::min(n, kRowsPerColumn);
  // Names fill columns of 15 rows that share the 55 columns of width. For example, 20 names give
  // (19 / 15 + 1) = 2 columns of 27, and 15 names give one column of 55; with none the divisor is
  // 1.
  int width = kListWidth / (n == 0 ? 1 : (n - 1) / kRowsPerColumn + 1);
  int height = rows + 7;
  int top = ui::state.MidRow - height / 2;
  ui::OpenWindow(window, top, kLeft, top + height - 1, kRight, true);
  for (int i = 0; i < n; ++i) {
    // The list runs down each column first: with 20 names, name 17 (i = 16) goes on row top + 3 of
    // the second column.
    int row = top + 2 + i % kRowsPerColumn;
    int column = kLeft + 4 + (i / kRowsPerColumn) * width;
    const std::string& name = mail::topics.CategoryNames[static_cast<size_t>(known[i])];
    ui::WriteAt(row, column, ui::Colour(ui::kKeyColour), ui::PadLeft(ui::IntToText(known[i]), 2));
    ui::WriteAt(row, column + 3, ui::Colour(ui::kLabelColour), name.substr(0, width - 3));
  }
  ui::MoveCursorAbsolute(kLeft + 2, top + rows + 3);
  ui::MenuOption("Ctrl-U", "Update list");
  ui::NextLine();
  ui::FormLabel("Which Category?", ui::IntToText(category));
  // The field count after FormLabel is what EditNumber is given as the number's field.
  return ui::state.FieldCount;
}

}  // namespace

bool ChooseCategory(int16_t& category) {
  category = 1;
  for (;;) {
    // The category names that ShowCategories reads come from this load, so each redraw shows the
    // names as they are now.
    mail::LoadTopicList();
    mail::FreeTopicList();
    ui::WindowRecord window;
    int field = ShowCategories(window, category);
    uint8_t key = 0;
    // EditNumber returns 0 until one of Enter, Esc or Ctrl-U ends the field, and the help topic is
    // set again on each round.
    while (key == 0) {
      ui::state.HelpTopic = "Choose category";
      ui::state.HelpItem = 0;
      key = ui::EditNumber(field, category, ui::KeySet{ui::kEnter, ui::kEsc, kCtrlU}, ui::KeySet{});
    }
    ui::CloseWindow(window);
    // Enter returns true and Esc returns false; only Ctrl-U goes on to update the list and loop.
    if (key != kCtrlU) return key == ui::kEnter;
    UpdateCategoryList();
  }
}

}  // namespace quillon::board
