// Turns what a terminal sends (bytes, escape sequences, UTF-8) into PC key words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace quillon::platform {

// The key word a PC keyboard gives for a character typed on it: printable characters and
// control characters with the scan code of their key (Enter, Tab, Backspace, Esc, Ctrl+letters),
// other code-page-437 characters with scan code 0 (as typed on the numeric pad).
KeyWord KeyForChar(uint8_t ch);
// Alt with a letter or digit: character 0 and the key's scan code; 0 for other characters.
KeyWord AltKeyFor(uint8_t ch);

// Decodes xterm, VT100/VT220, rxvt, the Linux console and tmux/screen input: CSI and SS3
// sequences with xterm modifiers, Esc followed by a key for Alt, UTF-8 characters.
class TerminalKeyDecoder {
 public:
  // Feeds bytes from the terminal; completed keys are appended to out.
  void Feed(const uint8_t* data, size_t size, std::vector<KeyWord>& out);
  // True while an Esc or an unfinished sequence is held back to see what follows it.
  bool Pending() const { return !held_.empty(); }
  // After the Esc delay passed with nothing more: a held Esc is the Esc key; an unfinished
  // sequence is given as the keys of its bytes.
  void Expire(std::vector<KeyWord>& out);

 private:
  // Tries to decode held_ from the start. Returns the bytes used (0 when more are needed).
  size_t DecodeOne(std::vector<KeyWord>& out, bool final);
  std::string held_;
};

}  // namespace quillon::platform
