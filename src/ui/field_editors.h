// The one-line editor of the input forms and its typed variants. A field is known by its
// number in the field position table (FormLabel registers it). Every editor returns the key
// that ended editing (an ordinary key from exitKeys, or the scan code of an extended key from
// exitScanCodes), or 0 when the value typed was not accepted; then the caller's value is
// unchanged and the caller stays in the field.
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace quillon::ui {

class KeySet {
 public:
  KeySet() = default;
  KeySet(std::initializer_list<uint8_t> keys) {
    for (uint8_t key : keys) keys_.set(key);
  }
  bool Contains(uint8_t key) const { return keys_.test(key); }

 private:
  std::bitset<256> keys_;
};

inline constexpr uint8_t kCtrlA = 1;
inline constexpr uint8_t kBackspace = 8;
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kCtrlS = 19;
inline constexpr uint8_t kCtrlX = 24;

// The exit sets of the forms: Ctrl-A, Enter, Ctrl-S, Esc; Up and Down.
extern const KeySet kFormExitKeys;
extern const KeySet kFormExitScanCodes;

// Shows a value at the field's place, padded to width, in the value colour.
void ShowFieldValue(int fieldNo, const std::string& text, int width);

// Text of at most maxLength characters, shown in full.
uint8_t EditField(std::string& text, int maxLength, int fieldNo, const KeySet& exitKeys,
                  const KeySet& exitScanCodes);
// Text of up to maxLength (at most 255) characters seen through width columns that scroll.
uint8_t EditScrollingText(std::string& text, int width, int fieldNo, const KeySet& exitKeys,
                          const KeySet& exitScanCodes, int maxLength = 255);

uint8_t EditText(int fieldNo, std::string& text, int maxLength, const KeySet& exitKeys,
                 const KeySet& exitScanCodes);
uint8_t EditUpper(int fieldNo, std::string& text, int maxLength, const KeySet& exitKeys,
                  const KeySet& exitScanCodes);
// A path, normalised when left and shown again padded to width.
uint8_t EditPath(int fieldNo, std::string& path, int width, const KeySet& exitKeys,
                 const KeySet& exitScanCodes, int maxLength = 255);
uint8_t EditYesNo(int fieldNo, bool& flag, const KeySet& exitKeys, const KeySet& exitScanCodes);
uint8_t EditReal(int fieldNo, double& value, const KeySet& exitKeys, const KeySet& exitScanCodes);
// A signed 16-bit number that is not negative.
uint8_t EditNumber(int fieldNo, int16_t& value, const KeySet& exitKeys,
                   const KeySet& exitScanCodes);
uint8_t EditWord(int fieldNo, uint16_t& value, const KeySet& exitKeys, const KeySet& exitScanCodes);
// A day number, typed as YYMMDD.
uint8_t EditDate(int fieldNo, int32_t& dayNumber, const KeySet& exitKeys,
                 const KeySet& exitScanCodes);
// One character, shown as CharDisplay shows it; never rejects.
uint8_t EditChar(int fieldNo, char& character, const KeySet& exitKeys, const KeySet& exitScanCodes);

}  // namespace quillon::ui
