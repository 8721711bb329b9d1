/*
 * Provides one line editor, LineEditor, which draws a field at its registered position and handles
 * typing, cursor keys, insert and overtype until one of the caller's exit keys. EditField and
 * EditScrollingText differ only in whether the shown width equals the length limit. The typed
 * editors edit a text copy through EditAsText and return the key only when their parser accepts
 * the text and writes the value. EditChar reads single keys itself, outside the line editor.
 */
#include "ui/field_editors.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/keys.h"
#include "ui/colours.h"
#include "ui/dates.h"
#include "ui/get_key.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/screen.h"
#include "ui/text_utils.h"

namespace quillon::ui {

const KeySet kFormExitKeys{kCtrlA, kEnter, kCtrlS, kEsc};
const KeySet kFormExitScanCodes{platform::scan::kUp, platform::scan::kDown};

namespace {

namespace scan = platform::scan;

constexpr int kMaxStringLength = 255;

// Once an exit has been requested, GetKey returns Esc, so every editor treats that Esc as an exit
// key even when its exit set lacks Esc.
bool ExitingProgram(uint8_t key) {
  return key == kEsc && state.ExitRequested;
}

FieldPosition PositionOf(int fieldNo) {
  // Field numbers outside 1..kMaxFields fall back to row 1, column 1.
  if (fieldNo < 1 || fieldNo > kMaxFields) return {1, 1};
  return state.FieldPositions[static_cast<size_t>(fieldNo)];
}

// The line editor behind EditField (scrolling false: the whole text in maxLength columns) and
// EditScrollingText (scrolling: width columns onto a text of up to maxLength characters).
uint8_t LineEditor(std::string& value, int maxLength, int width, bool scrolling, int fieldNo,
                   const KeySet& exitKeys, const KeySet& exitScanCodes) {
  // The length limit is held to 0..255, and each turn cuts the text back to it.
  maxLength = std::clamp(maxLength, 0, kMaxStringLength);
  std::string text = value;
  FieldPosition at = PositionOf(fieldNo);
  CursorPosition savedPosition;
  CursorShape savedShape;
  SaveCursor(savedPosition, savedShape);
  // Insert mode shows an underline cursor and overtype mode a full block; Ins switches between
  // them.
  bool insert = state.DefaultInsert();
  insert ? UnderlineCursor() : FullCursor();
  // index is the 1-based cursor position in the text, and offset is how many characters are
  // scrolled off the left.
  int index = 1;
  int offset = 0;
  // The first printable key replaces the old value; any other first key keeps it for editing.
  bool firstKey = true;
  uint8_t ending = 0;
  for (;;) {
    if (static_cast<int>(text.size()) > maxLength) text.resize(static_cast<size_t>(maxLength));
    if (scrolling) {
      // Keeps the cursor within the width columns. With width 36 and index 40, offset becomes 4
      // and the cursor sits in column 36 of the field.
      if (index - offset > width) offset = index - width;
      if (index < offset + 1) offset = index - 1;
    }
    std::string shown = offset < static_cast<int>(text.size()) ? text.substr(offset) : "";
    PutText(PadRight(shown, width), at.row, at.column, Colour(kFormValueColour));
    MoveCursorAbsolute(at.column + index - 1 - offset, at.row);
    uint8_t key = GetKey();
    // Alt-F9 makes every key an Esc: the edit ends whatever its exit keys.
    if (key != 0 && (exitKeys.Contains(key) || ExitingProgram(key))) {
      ending = key;
      break;
    }
    if (key != 0) {
      if (key >= 0x20 && key <= 0x7E) {
        if (firstKey) {
          text.clear();
          index = 1;
        }
        // Typing stops at maxLength characters; the cursor may then stand one past the end.
        if (index <= maxLength) {
          auto at_index = static_cast<size_t>(index - 1);
          // Overtype at the end of the text appends.
          if (insert || at_index >= text.size()) {
            text.insert(at_index, 1, static_cast<char>(key));
          } else {
            text[at_index] = static_cast<char>(key);
          }
          ++index;
        }
      } else if (key == kCtrlX) {
        text.clear();
        index = 1;
      } else if (key == kBackspace && index >= 2) {
        --index;
        if (index <= static_cast<int>(text.size())) text.erase(static_cast<size_t>(index - 1), 1);
      }
    } else {
      // A zero key means an extended key whose scan code follows.
      uint8_t code = ReadKeyCode();
      if (exitScanCodes.Contains(code)) {
        ending = code;
        break;
      }
      int length = static_cast<int>(text.size());
      switch (code) {
        case scan::kLeft:
          if (index >= 2) --index;
          break;
        case scan::kRight:
          if (index <= maxLength) ++index;
          break;
        case scan::kHome:
          index = 1;
          break;
        case scan::kEnd:
          index = length + 1;
          break;
        case scan::kCtrlEnd:
          // Ctrl-End deletes from the cursor to the end of the text.
          if (index <= length) text.erase(static_cast<size_t>(index - 1));
          break;
        case scan::kDel:
          if (index <= length) text.erase(static_cast<size_t>(index - 1), 1);
          break;
        case scan::kIns:
          insert = !insert;
          insert ? UnderlineCursor() : FullCursor();
          break;
        default:
          break;
      }
    }
    firstKey = false;
  }
  RestoreCursor(savedPosition, savedShape);
  // The value comes back trimmed, whatever key ended the edit.
  value = Trim(text);
  return ending;
}

// A number in the forms' notation: an optional sign, digits, an optional fraction and
// exponent (reals only). Anything else is not a number.
std::optional<double> ParseNumber(std::string_view text, bool real) {
  size_t i = 0;
  auto digits = [&] {
    size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i > start;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool whole = digits();
  bool fraction = false;
  if (real && i < text.size() && text[i] == '.') {
    ++i;
    fraction = digits();
  }
  // A sign with no digits on either side of the point is refused, so "-" and "." are not numbers.
  if (!whole && !fraction) return std::nullopt;
  if (real && i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (!digits()) return std::nullopt;
  }
  // Any character left over, such as a blank or a second point, makes the text no number.
  if (i != text.size()) return std::nullopt;
  // from_chars takes no leading '+', so it is dropped. The text cannot be empty here, because the
  // digit check above returned already.
  if (text.front() == '+') text.remove_prefix(1);
  double number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Values beyond the range of a double, such as 1E999, are refused as well.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// Edits the text form of a value; 0 when parse refuses the result.
template <typename Parse>
uint8_t EditAsText(int fieldNo, std::string text, int maxLength, const KeySet& exitKeys,
                   const KeySet& exitScanCodes, Parse parse) {
  uint8_t key = EditField(text, maxLength, fieldNo, exitKeys, exitScanCodes);
  // On a refusal the key is replaced by 0, and the parser writes the caller's value only when it
  // accepts.
  return parse(text) ? key : 0;
}

}  // namespace

void ShowFieldValue(int fieldNo, const std::string& text, int width) {
  FieldPosition at = PositionOf(fieldNo);
  PutText(PadRight(text, width), at.row, at.column, Colour(kFormValueColour));
}

uint8_t EditField(std::string& text, int maxLength, int fieldNo, const KeySet& exitKeys,
                  const KeySet& exitScanCodes) {
  // The shown width equals the limit, so the text never scrolls.
  return LineEditor(text, maxLength, maxLength, false, fieldNo, exitKeys, exitScanCodes);
}

uint8_t EditScrollingText(std::string& text, int width, int fieldNo, const KeySet& exitKeys,
                          const KeySet& exitScanCodes, int maxLength) {
  return LineEditor(text, maxLength, width, true, fieldNo, exitKeys, exitScanCodes);
}

uint8_t EditText(int fieldNo, std::string& text, int maxLength, const KeySet& exitKeys,
                 const KeySet& exitScanCodes) {
  return EditField(text, maxLength, fieldNo, exitKeys, exitScanCodes);
}

uint8_t EditUpper(int fieldNo, std::string& text, int maxLength, const KeySet& exitKeys,
                  const KeySet& exitScanCodes) {
  uint8_t key = EditField(text, maxLength, fieldNo, exitKeys, exitScanCodes);
  // The text is upper-cased whichever key ended the edit.
  UpperCase(text);
  return key;
}

uint8_t EditPath(int fieldNo, std::string& path, int width, const KeySet& exitKeys,
                 const KeySet& exitScanCodes, int maxLength) {
  uint8_t key = EditScrollingText(path, width, fieldNo, exitKeys, exitScanCodes, maxLength);
  // The normalised path is cut to maxLength, held to 0..255, and drawn again so the field shows
  // what was stored.
  path = NormalisePath(path).substr(0, static_cast<size_t>(std::clamp(maxLength, 0, 255)));
  ShowFieldValue(fieldNo, path, width);
  return key;
}

uint8_t EditYesNo(int fieldNo, bool& flag, const KeySet& exitKeys, const KeySet& exitScanCodes) {
  // Edited as a single letter; only Y or N, in either case, is accepted.
  return EditAsText(fieldNo, YesNoLetter(flag), 1, exitKeys, exitScanCodes,
                    [&](const std::string& text) {
                      std::string answer = UpperCaseCopy(text);
                      if (answer != "Y" && answer != "N") return false;
                      flag = answer == "Y";
                      return true;
                    });
}

uint8_t EditReal(int fieldNo, double& value, const KeySet& exitKeys, const KeySet& exitScanCodes) {
  // Starts from the value with two decimals in five columns; any real the parser takes, exponents
  // included, is stored.
  return EditAsText(fieldNo, RealText(value, 2), 5, exitKeys, exitScanCodes,
                    [&](const std::string& text) {
                      std::optional<double> number = ParseNumber(text, true);
                      if (number) value = *number;
                      return number.has_value();
                    });
}

uint8_t EditNumber(int fieldNo, int16_t& value, const KeySet& exitKeys,
                   const KeySet& exitScanCodes) {
  return EditAsText(fieldNo, IntToText(value), 7, exitKeys, exitScanCodes,
                    [&](const std::string& text) {
                      std::optional<double> number = ParseNumber(text, false);
                      // Reals are off, so a decimal point is refused; 0..32767 fits int16_t
                      // without loss.
                      if (!number || *number < 0 || *number > 32767) return false;
                      value = static_cast<int16_t>(*number);
                      return true;
                    });
}

uint8_t EditWord(int fieldNo, uint16_t& value, const KeySet& exitKeys,
                 const KeySet& exitScanCodes) {
  return EditAsText(fieldNo, IntToText(value), 7, exitKeys, exitScanCodes,
                    [&](const std::string& text) {
                      std::optional<double> number = ParseNumber(text, false);
                      // Accepts 0..65535, the range of uint16_t.
                      if (!number || *number < 0 || *number > 65535) return false;
                      value = static_cast<uint16_t>(*number);
                      return true;
                    });
}

uint8_t EditDate(int fieldNo, int32_t& dayNumber, const KeySet& exitKeys,
                 const KeySet& exitScanCodes) {
  // Two-digit years are read as 1900 + YY here, unlike ServiceDateToDay.
  return EditAsText(fieldNo, DayToDateText(dayNumber), 6, exitKeys, exitScanCodes,
                    [&](const std::string& text) {
                      int year, month, day;
                      if (!ParseDate(text, year, month, day)) return false;
                      dayNumber = DayNumber(year, month, day);
                      return true;
                    });
}

uint8_t EditChar(int fieldNo, char& character, const KeySet& exitKeys,
                 const KeySet& exitScanCodes) {
  FieldPosition at = PositionOf(fieldNo);
  for (;;) {
    MoveCursorAbsolute(at.column, at.row);
    uint8_t key = GetKey();
    if (key == 0) {
      uint8_t code = ReadKeyCode();
      // Extended keys outside exitScanCodes are ignored.
      if (exitScanCodes.Contains(code)) return code;
      continue;
    }
    if (exitKeys.Contains(key) || ExitingProgram(key)) return key;
    // Every other key, control characters included, becomes the character and is shown in 9
    // columns.
    character = static_cast<char>(key);
    ShowFieldValue(fieldNo, CharDisplay(character), 9);
  }
}

}  // namespace quillon::ui
