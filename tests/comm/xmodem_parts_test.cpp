// The pieces of the XMODEM transfer that need no line: the CRC, the names of files the service
// sends, and the texts of the progress window.
#include <gtest/gtest.h>

#include "comm/service_file_name.h"
#include "comm/xmodem_crc.h"
#include "comm/xmodem_window.h"

namespace quillon::comm {
namespace {

// The register as the shift-register form computes it: data bits brought in at the bottom,
// then two zero bytes.
uint16_t ShiftRegisterCrc(const std::string& bytes) {
  // Two zero bytes are appended so that every data bit is shifted through all sixteen register
  // positions; without them the last two data bytes would still sit in the register unreduced, and
  // the result would not equal the byte-wise CRC.
  uint16_t crc = 0;
  std::string fed = bytes + std::string(2, '\0');
  for (char c : fed) {
    for (int bit = 7; bit >= 0; --bit) {
      // The top bit is read before the shift drops it; when it was set, the register is XORed with
      // 0x1021 after the new data bit comes in at the bottom.
      bool top = (crc & 0x8000) != 0;
      crc = static_cast<uint16_t>((crc << 1) | ((static_cast<uint8_t>(c) >> bit) & 1));
      if (top) crc ^= 0x1021;
    }
  }
  return crc;
}

uint16_t Crc(const std::string& bytes) {
  // Starts from a register value of zero; the string's chars are read as unsigned bytes.
  return CrcBlock(0, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(XmodemCrcTest, MatchesTheShiftRegisterAndChecksToZero) {
  EXPECT_EQ(Crc("123456789"), 0x31C3);
  std::string block(1024, '\x1A');
  // Every seventh byte gets a different value, so the block is not uniform filler; the product is
  // cut to a char, e.g. i = 7 gives 217.
  for (size_t i = 0; i < block.size(); i += 7) block[i] = static_cast<char>(i * 31);
  for (const std::string& data : {std::string("123456789"), block.substr(0, 128), block}) {
    uint16_t crc = Crc(data);
    EXPECT_EQ(crc, ShiftRegisterCrc(data));
    // The CRC goes after the data, high byte first. In that order the CRC over the data plus the
    // CRC comes out zero, which is the receiver's check.
    std::string sent = data + static_cast<char>(crc >> 8) + static_cast<char>(crc & 0xFF);
    EXPECT_EQ(Crc(sent), 0);
    // Byte 5 lies inside the data for all three inputs, since the shortest has nine bytes, so one
    // flipped bit there must make the check nonzero.
    sent[5] = static_cast<char>(sent[5] ^ 1);
    EXPECT_NE(Crc(sent), 0);
  }
}

TEST(ServiceFileNameTest, OnlyAPlainNameInsideTheDirectory) {
  struct Case {
    const char* directory;
    const char* name;
    const char* expected;
  } cases[] = {
      {"C:\\DL\\", "report.txt", "C:\\DL\\REPORT.TXT"},
      {"", "GAME.ZIP", "GAME.ZIP"},
      {"D:", "..\\..\\AUTOEXEC.BAT", "D:AUTOEXEC.BAT"},
      {"C:\\DL\\", "C:\\DOS\\COMMAND.COM", "C:\\DL\\COMMAND.COM"},
      {"C:\\DL\\", "/etc/passwd", "C:\\DL\\PASSWD"},
      {"C:\\DL\\", "a:b:evil.exe", "C:\\DL\\EVIL.EXE"},
      {"C:\\DL\\", "  longfilename.text  ", "C:\\DL\\LONGFLNM.TXT"},
      {"C:\\DL\\", "bad\x01name*.t?t", "C:\\DL\\BAD-NAM-.T-T"},
      {"C:\\DL\\", "..", ""},
      {"C:\\DL\\", "DIR\\", ""},
      {"C:\\DL\\", "   ", ""},
  };
  // The cases show what the name keeps. The directory prefix stays as given; drive and path parts
  // of the name are dropped and letters are uppercased. A name is cut to eight plus three
  // characters, so "longfilename.text" becomes LONGFLNM.TXT. Control characters, '*' and '?'
  // become '-'. A name with nothing usable left gives an empty result.
  for (const Case& c : cases) {
    EXPECT_EQ(ServiceFileName(c.directory, c.name), c.expected) << c.name;
  }
}

TEST(XmodemWindowTextTest, NamesAndTimes) {
  EXPECT_EQ(NameWithoutPath("C:\\DL\\GAME.ZIP"), "GAME.ZIP");
  EXPECT_EQ(NameWithoutPath("A:GAME.ZIP"), "GAME.ZIP");
  EXPECT_EQ(NameWithoutPath("GAME.ZIP"), "GAME.ZIP");
  EXPECT_EQ(ElapsedText(0), "00:00:00");
  // 3725.9 seconds is 1 h 2 min 5.9 s; the fraction is dropped, not rounded up.
  EXPECT_EQ(ElapsedText(3725.9), "01:02:05");
  EXPECT_EQ(ElapsedText(-3), "00:00:00");
}

}  // namespace
}  // namespace quillon::comm
