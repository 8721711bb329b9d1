/*
 * Checks that the terminal key decoder turns byte sequences from common terminals into PC key
 * words. Bytes go in through Feed, which appends finished keys to a caller's vector and keeps any
 * unfinished sequence between calls. Expire then settles whatever is still held, so a lone Esc or
 * a cut-off sequence still comes out as keys. The tests cover plain and control characters,
 * function and cursor keys with modifiers, Alt by an Esc prefix, UTF-8 that maps into the code
 * page, and input that is broken, unknown or too long.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include "platform/keys.h"

namespace quillon::platform {
namespace {

// Feeds the whole string in one call, then by default expires the decoder so that a held Esc or an
// unfinished sequence is flushed out as keys. With expire false, anything still held is dropped
// along with the decoder.
std::vector<KeyWord> Decode(const std::string& bytes, bool expire = true) {
  TerminalKeyDecoder decoder;
  std::vector<KeyWord> keys;
  decoder.Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), keys);
  if (expire) decoder.Expire(keys);
  return keys;
}

// One table row: a label for the failure message, the bytes a terminal sends, and the single key
// word they must decode to.
struct Case {
  const char* name;
  std::string bytes;
  KeyWord key;
};

TEST(TerminalKeyDecoder, SequencesOfCommonTerminalsGiveThePcKeyWords) {
  const Case cases[] = {
      {"a", "a", 0x1E61},
      {"A", "A", 0x1E41},
      {"space", " ", 0x3920},
      {"Enter", "\r", 0x1C0D},
      {"Backspace (DEL)", "\x7f", 0x0E08},
      {"Backspace (BS)", "\b", 0x0E08},
      {"Tab", "\t", 0x0F09},
      {"Esc", "\x1b", 0x011B},
      {"Ctrl-A", "\x01", 0x1E01},
      {"Ctrl-Q", "\x11", 0x1011},
      {"F1 (xterm)", "\x1bOP", MakeKeyWord(59, 0)},
      {"F4 (xterm)", "\x1bOS", MakeKeyWord(62, 0)},
      {"F5", "\x1b[15~", MakeKeyWord(63, 0)},
      {"F10", "\x1b[21~", MakeKeyWord(68, 0)},
      {"F1 (Linux console)", "\x1b[[A", MakeKeyWord(59, 0)},
      {"F1 (rxvt)", "\x1b[11~", MakeKeyWord(59, 0)},
      {"Alt-F8 (xterm)", "\x1b[19;3~", MakeKeyWord(111, 0)},
      {"Alt-F9 (xterm)", "\x1b[20;3~", MakeKeyWord(112, 0)},
      {"Alt-F10 (xterm)", "\x1b[21;3~", MakeKeyWord(113, 0)},
      {"Alt-F1 (xterm)", "\x1b[1;3P", MakeKeyWord(104, 0)},
      {"Alt-F9 (Esc prefix)", "\x1b\x1b[20~", MakeKeyWord(112, 0)},
      {"Shift-F1", "\x1b[1;2P", MakeKeyWord(84, 0)},
      {"Ctrl-F2", "\x1b[1;5Q", MakeKeyWord(95, 0)},
      {"Up", "\x1b[A", MakeKeyWord(scan::kUp, 0)},
      {"Down (SS3)", "\x1bOB", MakeKeyWord(scan::kDown, 0)},
      {"Left", "\x1b[D", MakeKeyWord(scan::kLeft, 0)},
      {"Right", "\x1b[C", MakeKeyWord(scan::kRight, 0)},
      {"Home", "\x1b[H", MakeKeyWord(scan::kHome, 0)},
      {"Home (VT220)", "\x1b[1~", MakeKeyWord(scan::kHome, 0)},
      {"End", "\x1b[F", MakeKeyWord(scan::kEnd, 0)},
      {"End (VT220)", "\x1b[4~", MakeKeyWord(scan::kEnd, 0)},
      {"PgUp", "\x1b[5~", MakeKeyWord(scan::kPgUp, 0)},
      {"PgDn", "\x1b[6~", MakeKeyWord(scan::kPgDn, 0)},
      {"Ins", "\x1b[2~", MakeKeyWord(scan::kIns, 0)},
      {"Del", "\x1b[3~", MakeKeyWord(scan::kDel, 0)},
      {"Ctrl-End", "\x1b[1;5F", MakeKeyWord(scan::kCtrlEnd, 0)},
      {"Ctrl-Left", "\x1b[1;5D", MakeKeyWord(scan::kCtrlLeft, 0)},
      {"Alt-X", "\x1bx", MakeKeyWord(45, 0)},
      {"Alt-Q (upper)", "\x1bQ", MakeKeyWord(16, 0)},
      {"Alt-3", "\x1b\x33", MakeKeyWord(122, 0)},
      {"Shift-Tab", "\x1b[Z", MakeKeyWord(scan::kTab, 0)},
      {"e acute (UTF-8)", "\xc3\xa9", MakeKeyWord(0, 0x82)},
  };
  // Each row must give exactly one key. The ASSERT returns from the whole test on a wrong count,
  // so the later rows are not checked.
  for (const Case& c : cases) {
    std::vector<KeyWord> keys = Decode(c.bytes);
    ASSERT_EQ(keys.size(), 1u) << c.name;
    // The key that was actually decoded is printed in hex so it can be compared with the key words
    // in the table.
    EXPECT_EQ(keys[0], c.key) << c.name << std::hex << " got " << keys[0];
  }
}

// The sequence arrives in three pieces, so the decoder has to keep its partial state across Feed
// calls. Only the byte after the closing '~' settles the key, and the 'q' in the same chunk comes
// out in the same call.
TEST(TerminalKeyDecoder, AnEscIsHeldUntilTheDelayTellsItApartFromASequence) {
  TerminalKeyDecoder decoder;
  std::vector<KeyWord> keys;
  decoder.Feed(reinterpret_cast<const uint8_t*>("\x1b"), 1, keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(decoder.Pending());
  decoder.Feed(reinterpret_cast<const uint8_t*>("[2"), 2, keys);
  EXPECT_TRUE(keys.empty());
  decoder.Feed(reinterpret_cast<const uint8_t*>("0;3~q"), 5, keys);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0], MakeKeyWord(scan::kAltF9, 0));
  EXPECT_EQ(keys[1], KeyForChar('q'));
  EXPECT_FALSE(decoder.Pending());
}

TEST(TerminalKeyDecoder, UnknownAndBrokenInputNeverStallsTheKeyboard) {
  // An unknown sequence is swallowed; an unfinished one becomes Esc and its characters.
  EXPECT_EQ(Decode("\x1b[99~a"), std::vector<KeyWord>{KeyForChar('a')});
  // An unfinished CSI sequence, once expired, comes out with the Esc first and then its other
  // characters, so no byte is held back for ever.
  std::vector<KeyWord> broken = Decode("\x1b[1");
  ASSERT_FALSE(broken.empty());
  EXPECT_EQ(broken[0], KeyForChar(27));
  // A character the code page lacks is dropped; a stray continuation byte too.
  EXPECT_TRUE(Decode("\xe2\x82\xac").empty());  // the euro sign
  // A lone continuation byte starts no character and gives no key.
  EXPECT_TRUE(Decode("\x80").empty());
  // Very long parameters do not overflow.
  EXPECT_TRUE(Decode("\x1b[99999999999999999999~").empty());
}

}  // namespace
}  // namespace quillon::platform
