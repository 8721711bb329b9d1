/*
 * Turns terminal input into PC key words by matching bytes against the escape conventions of
 * several terminal families. Feed appends bytes to held_ and calls DecodeOne until it returns 0;
 * each call either consumes one key's bytes from the front or returns 0 to wait for more. Expire,
 * once the Esc delay has passed, decodes with final set, so nothing stays held. DecodeModifiers,
 * LetterKey and TildeKey read the parsed sequence, and FunctionKey and CursorKey move the scan
 * code into the Shift, Ctrl or Alt run.
 */
#include "platform/key_decoder.h"

#include <array>
#include <cctype>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace quillon::platform {
namespace {

// Scan codes of the ASCII characters 20h..7Eh on a US keyboard (shifted characters share
// the key of their unshifted one).
constexpr std::array<uint8_t, 95> kPrintableScan = {
    57, 2,  40, 4,  5,  6,  8,  40, 10, 11,
    9,  13, 51, 12, 52, 53,                  // space ! " # $ % & ' ( ) * + , - . /
    11, 2,  3,  4,  5,  6,  7,  8,  9,  10,  // 0-9
    39, 39, 51, 13, 52, 53, 3,               // : ; < = > ? @
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36,
    37, 38, 50, 49, 24, 25,                  // A-P
    16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // Q-Z
    26, 43, 27, 7,  12, 41,                  // [ \ ] ^ _ `
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36,
    37, 38, 50, 49, 24, 25,                  // a-p
    16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // q-z
    26, 43, 27, 41};                         // { | } ~

// xterm modifier parameter: 2 Shift, 3 Alt, 4 Shift+Alt, 5 Ctrl, 6 Ctrl+Shift, 7 Ctrl+Alt, 8 all.
struct Modifiers {
  // Only one of these shapes a key: FunctionKey checks Alt, then Ctrl, then Shift; CursorKey
  // checks Ctrl, then Alt, and ignores Shift.
  bool shift = false, alt = false, ctrl = false;
};
Modifiers DecodeModifiers(int m) {
  Modifiers mods;
  // The parameter is one more than a bit set of Shift 1, Alt 2 and Ctrl 4; for example, 6 gives
  // bits 5, which is Shift and Ctrl. A value below 2, such as the default 1, means no modifier.
  if (m < 2) return mods;
  int bits = m - 1;
  mods.shift = bits & 1;
  mods.alt = bits & 2;
  mods.ctrl = bits & 4;
  return mods;
}

// Function key n (1..12) with modifiers.
KeyWord FunctionKey(int n, Modifiers mods) {
  // F11 and F12 lie outside the F1..F10 runs: Shift starts at 135, Ctrl at 137 and Alt at 139, so
  // Ctrl-F12 is 137 + 1 = 138.
  if (n >= 11) {
    int base = mods.alt ? 139 : mods.ctrl ? 137 : mods.shift ? 135 : scan::kF11;
    return MakeKeyWord(static_cast<uint8_t>(base + (n - 11)), 0);
  }
  int base = mods.alt     ? scan::kAltF1
             : mods.ctrl  ? scan::kCtrlF1
             : mods.shift ? scan::kShiftF1
                          : scan::kF1;
  // For example, Shift-F3 is kShiftF1 + 2 = 86.
  return MakeKeyWord(static_cast<uint8_t>(base + n - 1), 0);
}

// Editing and cursor keys, by their plain scan code, with modifiers.
KeyWord CursorKey(uint8_t plain, Modifiers mods) {
  // Ctrl wins over Alt; a key with no form for its modifier falls through to the plain code.
  if (mods.ctrl) {
    switch (plain) {
      case scan::kLeft:
        return MakeKeyWord(scan::kCtrlLeft, 0);
      case scan::kRight:
        return MakeKeyWord(scan::kCtrlRight, 0);
      case scan::kUp:
        return MakeKeyWord(scan::kCtrlUp, 0);
      case scan::kDown:
        return MakeKeyWord(scan::kCtrlDown, 0);
      case scan::kHome:
        return MakeKeyWord(scan::kCtrlHome, 0);
      case scan::kEnd:
        return MakeKeyWord(scan::kCtrlEnd, 0);
      case scan::kPgUp:
        return MakeKeyWord(scan::kCtrlPgUp, 0);
      case scan::kPgDn:
        return MakeKeyWord(scan::kCtrlPgDn, 0);
      case scan::kIns:
        return MakeKeyWord(scan::kCtrlIns, 0);
      case scan::kDel:
        return MakeKeyWord(scan::kCtrlDel, 0);
      default:
        break;
    }
  }
  if (mods.alt) {
    // Alt with the grey cursor keys: 151..163 on an enhanced keyboard.
    switch (plain) {
      case scan::kHome:
        return MakeKeyWord(151, 0);
      case scan::kUp:
        return MakeKeyWord(152, 0);
      case scan::kPgUp:
        return MakeKeyWord(153, 0);
      case scan::kLeft:
        return MakeKeyWord(155, 0);
      case scan::kRight:
        return MakeKeyWord(157, 0);
      case scan::kEnd:
        return MakeKeyWord(159, 0);
      case scan::kDown:
        return MakeKeyWord(160, 0);
      case scan::kPgDn:
        return MakeKeyWord(161, 0);
      case scan::kIns:
        return MakeKeyWord(162, 0);
      case scan::kDel:
        return MakeKeyWord(163, 0);
      default:
        break;
    }
  }
  // Shift never changes a cursor key.
  return MakeKeyWord(plain, 0);
}

// The key of a final letter of a CSI or SS3 sequence (A-D arrows, H/F home/end, P-S F1-F4).
bool LetterKey(char final, Modifiers mods, KeyWord& key) {
  switch (final) {
    case 'A':
      key = CursorKey(scan::kUp, mods);
      return true;
    case 'B':
      key = CursorKey(scan::kDown, mods);
      return true;
    case 'C':
      key = CursorKey(scan::kRight, mods);
      return true;
    case 'D':
      key = CursorKey(scan::kLeft, mods);
      return true;
    case 'H':
      key = CursorKey(scan::kHome, mods);
      return true;
    case 'F':
      key = CursorKey(scan::kEnd, mods);
      return true;
    case 'E':
      key = MakeKeyWord(76, 0);
      return true;  // keypad 5
    case 'P':
      key = FunctionKey(1, mods);
      return true;
    case 'Q':
      key = FunctionKey(2, mods);
      return true;
    case 'R':
      key = FunctionKey(3, mods);
      return true;
    case 'S':
      key = FunctionKey(4, mods);
      return true;
    // Shift-Tab is the Tab scan code with character 0, which tells it apart from Tab (character
    // 9).
    case 'Z':
      key = MakeKeyWord(scan::kTab, 0);
      return true;  // Shift-Tab
    case 'M':
      key = MakeKeyWord(scan::kEnter, 13);
      return true;  // keypad Enter (SS3)
    default:
      return false;
  }
}

// The key of "CSI n ~" (VT220 and xterm numbering).
bool TildeKey(int n, Modifiers mods, KeyWord& key) {
  // Home and End each have two numbers, because terminal families number them differently.
  switch (n) {
    case 1:
    case 7:
      key = CursorKey(scan::kHome, mods);
      return true;
    case 2:
      key = CursorKey(scan::kIns, mods);
      return true;
    case 3:
      key = CursorKey(scan::kDel, mods);
      return true;
    case 4:
    case 8:
      key = CursorKey(scan::kEnd, mods);
      return true;
    case 5:
      key = CursorKey(scan::kPgUp, mods);
      return true;
    case 6:
      key = CursorKey(scan::kPgDn, mods);
      return true;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      // The numbering skips 16 and 22, so each run has its own offset: 11..15 are F1..F5, 17..21
      // are F6..F10, and 23 and 24 are F11 and F12.
      key = FunctionKey(n - 10, mods);
      return true;
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      key = FunctionKey(n - 11, mods);
      return true;
    case 23:
    case 24:
      key = FunctionKey(n - 12, mods);
      return true;
    // Shifted F1..F8 on the Linux console and rxvt, numbered on from F11.
    case 25:
    case 26:
    case 28:
    case 29:
    case 31:
    case 32:
    case 33:
    case 34: {
      // Indexed by n - 25, so 28 gives index 3, which is F5. The zeros sit at 27 and 30, which the
      // case labels exclude.
      static constexpr int kShifted[] = {3, 4, 0, 5, 6, 0, 7, 8, 9, 10};
      Modifiers shifted = mods;
      // Shift is forced on, but Alt or Ctrl from the sequence still wins in FunctionKey.
      shifted.shift = true;
      key = FunctionKey(kShifted[n - 25], shifted);
      return true;
    }
    default:
      return false;
  }
}

// Adds Alt to a key decoded after an extra Esc. A letter or digit takes its Alt code. F1..F10 move
// to the Alt-F run, and F11 and F12 move up by 6 to 139 and 140. Anything else stays as decoded.
KeyWord WithAlt(KeyWord key) {
  uint8_t ch = KeyChar(key);
  KeyWord alt = AltKeyFor(ch);
  if (alt != 0) return alt;
  if (ch == 0) {  // Alt with a function or cursor key
    uint8_t s = KeyScan(key);
    if (s >= scan::kF1 && s <= scan::kF10) return MakeKeyWord(scan::kAltF1 + (s - scan::kF1), 0);
    if (s == scan::kF11 || s == scan::kF12) return MakeKeyWord(s + 6, 0);
  }
  return key;
}

}  // namespace

KeyWord KeyForChar(uint8_t ch) {
  switch (ch) {
    case 8:
      return MakeKeyWord(scan::kBackspace, 8);
    case 9:
      return MakeKeyWord(scan::kTab, 9);
    case 10:
      return MakeKeyWord(scan::kEnter, 10);  // Ctrl-Enter
    case 13:
      return MakeKeyWord(scan::kEnter, 13);
    case 27:
      return MakeKeyWord(scan::kEsc, 27);
    case 127:
      return MakeKeyWord(scan::kBackspace, 8);  // terminals send DEL for Backspace
    default:
      break;
  }
  // After the switch has taken 8, 9, 10 and 13, Ctrl+letter codes take the scan code of their
  // letter: 1 (Ctrl-A) looks up index 'A' - 0x20 = 33, which is scan 30.
  if (ch >= 1 && ch <= 26) return MakeKeyWord(kPrintableScan['A' + ch - 1 - 0x20], ch);
  if (ch == 28) return MakeKeyWord(43, 28);  // Ctrl-backslash
  if (ch == 29) return MakeKeyWord(27, 29);  // Ctrl-]
  if (ch == 30) return MakeKeyWord(7, 30);   // Ctrl-^
  if (ch == 31) return MakeKeyWord(12, 31);  // Ctrl-_
  if (ch >= 0x20 && ch < 0x7F) return MakeKeyWord(kPrintableScan[ch - 0x20], ch);
  // Code-page characters 80h and above get scan code 0.
  return MakeKeyWord(0, ch);
}

KeyWord AltKeyFor(uint8_t ch) {
  // Upper and lower case share a key, so the letter is folded to upper case first: 'q' looks up
  // index 49, which is scan 16.
  if (std::isalpha(ch)) return MakeKeyWord(kPrintableScan[std::toupper(ch) - 0x20], 0);
  // Alt-1..Alt-9 are 120..128, and Alt-0, Alt-- and Alt-= continue at 129..131.
  if (ch >= '1' && ch <= '9') return MakeKeyWord(static_cast<uint8_t>(scan::kAlt1 + ch - '1'), 0);
  if (ch == '0') return MakeKeyWord(129, 0);
  if (ch == '-') return MakeKeyWord(130, 0);
  if (ch == '=') return MakeKeyWord(131, 0);
  return 0;
}

void TerminalKeyDecoder::Feed(const uint8_t* data, size_t size, std::vector<KeyWord>& out) {
  held_.append(reinterpret_cast<const char*>(data), size);
  while (!held_.empty()) {
    size_t used = DecodeOne(out, false);
    // A return of 0 means the held bytes begin a key that is not yet complete; they stay in held_
    // for the next Feed or for Expire.
    if (used == 0) break;
    held_.erase(0, used);
  }
}

void TerminalKeyDecoder::Expire(std::vector<KeyWord>& out) {
  while (!held_.empty()) {
    size_t used = DecodeOne(out, true);
    // Dropping at least one byte per pass makes the loop end even if DecodeOne uses nothing.
    held_.erase(0, used == 0 ? 1 : used);
  }
}

size_t TerminalKeyDecoder::DecodeOne(std::vector<KeyWord>& out, bool final) {
  const std::string& s = held_;
  // Bytes are read as unsigned, so values from 80h up compare correctly against the constants.
  auto byte = [&s](size_t i) { return static_cast<uint8_t>(s[i]); };
  uint8_t first = byte(0);

  if (first == 27) {
    // A lone Esc may be the key or the start of a sequence, so it waits unless final is set.
    if (s.size() == 1) {
      if (!final) return 0;
      out.push_back(KeyForChar(27));
      return 1;
    }
    uint8_t second = byte(1);
    if (second == '[' || second == 'O') {
      // CSI or SS3: parameters (digits and ';'), then a final byte from 40h..7Eh.
      size_t i = 2;
      // Linux console F1..F5 are four bytes, Esc [ [ A..E. Any other byte after the second '['
      // makes the Esc a key of its own, and the rest decodes on later passes.
      if (second == '[' && i < s.size() && byte(i) == '[') {  // Linux console F1..F5
        if (i + 1 >= s.size()) return final ? (out.push_back(KeyForChar(27)), 1) : 0;
        char f = s[i + 1];
        if (f >= 'A' && f <= 'E') {
          out.push_back(FunctionKey(f - 'A' + 1, {}));
          return 4;
        }
        out.push_back(KeyForChar(27));
        return 1;
      }
      std::vector<int> params;
      int value = -1;
      // Parameters are numbers split by ';'. An empty one counts as 1, and each stops at 9999. For
      // example, "1;5" gives {1, 5}.
      while (i < s.size() && (std::isdigit(byte(i)) || byte(i) == ';')) {
        if (byte(i) == ';') {
          params.push_back(value < 0 ? 1 : value);
          value = -1;
        } else {
          value = (value < 0 ? 0 : value) * 10 + (byte(i) - '0');
          if (value > 9999) value = 9999;
        }
        ++i;
      }
      // Out of bytes before the final byte: wait for more, or under final give Esc and let the
      // rest decode as ordinary keys.
      if (i >= s.size()) {
        if (!final) return 0;
        out.push_back(KeyForChar(27));  // an unfinished sequence: Esc, then its bytes
        return 1;
      }
      if (value >= 0) params.push_back(value);
      char f = s[i];
      size_t used = i + 1;
      // The modifier is the second parameter, as in "CSI 1 ; 5 A" for Ctrl-Up; without one it is
      // 1, no modifier.
      Modifiers mods = DecodeModifiers(params.size() >= 2 ? params[1] : 1);
      KeyWord key = 0;
      bool known = false;
      if (f == '~' && !params.empty()) {
        known = TildeKey(params[0], mods, key);
      } else if (f == '^' || f == '$' || f == '@') {  // rxvt: Ctrl, Shift, Ctrl-Shift
        // The rxvt final byte alone sets the modifiers, and any xterm modifier parameter is
        // ignored.
        Modifiers rx;
        rx.ctrl = f != '$';
        rx.shift = f != '^';
        known = !params.empty() && TildeKey(params[0], rx, key);
      } else {
        known = LetterKey(f, mods, key);
      }
      if (known) out.push_back(key);
      // Unknown sequences (mouse reports, focus events, replies) are swallowed whole.
      return used;
    }
    if (second == 27) {  // Esc Esc [ ...: Alt with a cursor or function key (rxvt)
      if (s.size() == 2) {
        if (!final) return 0;
        out.push_back(KeyForChar(27));
        return 1;
      }
      if (byte(2) == '[' || byte(2) == 'O') {
        std::vector<KeyWord> inner;
        // A separate decoder parses the bytes after the first Esc without touching held_; its byte
        // count plus that Esc is consumed.
        TerminalKeyDecoder rest;
        rest.held_ = s.substr(1);
        size_t used = rest.DecodeOne(inner, final);
        // The inner sequence is unfinished, so the whole input waits, the leading Esc included.
        if (used == 0) return 0;
        for (KeyWord k : inner) out.push_back(WithAlt(k));
        return used + 1;
      }
      out.push_back(KeyForChar(27));
      return 1;
    }
    // Esc and a character: Alt with that key.
    KeyWord alt = AltKeyFor(second);
    // Esc with a character that has no Alt code gives that character alone and drops the Esc; for
    // example, Esc ',' gives ','.
    out.push_back(alt != 0 ? alt : KeyForChar(second));
    return 2;
  }

  if (first >= 0x80) {
    // UTF-8: a character the code page has becomes that byte; others are dropped.
    size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    if (length == 1) return 1;  // a stray continuation byte
    // Waits for a character cut off between reads; under final the partial bytes are all dropped.
    if (s.size() < length) return final ? s.size() : 0;
    // The lead byte gives 5, 4 or 3 bits for lengths 2, 3 and 4: E2 82 AC gives 2 << 12 | 2 << 6 |
    // 0x2C = 0x20AC.
    char32_t c = first & (0x3F >> (length - 1));
    for (size_t i = 1; i < length; ++i) {
      // The offending byte is not consumed, so it starts the next decode.
      if ((byte(i) & 0xC0) != 0x80) return i;  // malformed: drop what was read
      c = (c << 6) | (byte(i) & 0x3F);
    }
    int cp = UnicodeToCp437(c);
    // A result of 0 or below gives no key, but the bytes are still consumed.
    if (cp > 0) out.push_back(KeyForChar(static_cast<uint8_t>(cp)));
    return length;
  }

  if (first == 0) {  // Ctrl-Space / Ctrl-@ on most terminals
    // This is the key of '@' from the table (scan 3) with character 0.
    out.push_back(MakeKeyWord(3, 0));
    return 1;
  }
  out.push_back(KeyForChar(first));
  return 1;
}

}  // namespace quillon::platform
