// The file reader on a fake platform, in a directory of its own.
#pragma once

#include <filesystem>
#include <string>

#include "platform/dos_files.h"
#include "platform/keys.h"
#include "support/temp_drive.h"
#include "ui/colours.h"
#include "ui/ui_fixture.h"
#include "util/file_reader.h"
#include "util/util_state.h"

namespace quillon::util {

class ReaderTest : public ui::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    InitialiseFileReader();
    state.ReaderStartAtEnd = false;
  }
  void WriteFile(const std::string& name, const std::string& bytes) {
    ASSERT_EQ(platform::dos::WriteWholeFile(name, bytes), platform::dos::kOk);
  }
  std::string ReadFile(const std::string& name) {
    std::string bytes;
    EXPECT_EQ(platform::dos::ReadWholeFile(name, bytes), platform::dos::kOk);
    return bytes;
  }
  // "Line 1\r\n" .. "Line n\r\n".
  static std::string NumberedLines(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += "Line " + std::to_string(i) + "\r\n";
    return text;
  }
  void Scan(uint8_t code) { fake.PressScan(code); }
  void Esc() { fake.PressKey(platform::MakeKeyWord(platform::scan::kEsc, 27)); }
  void Enter() { fake.PressKey(platform::MakeKeyWord(platform::scan::kEnter, 13)); }
  // The text of window row r (1..19 on a 25-row screen), without trailing blanks.
  std::string WindowRow(int r) {
    std::string text = Row(r + 2);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  int CursorWindowRow() { return ui::ScreenCursorRow() - 2; }
  quillon::testing::TempDrive drive_{fake, "quillon-reader"};
  const std::string root_ = drive_.Root();
};

}  // namespace quillon::util
