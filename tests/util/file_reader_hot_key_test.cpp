// The file reader reached from the main menu: F8 there, Alt-F8 from any screen, and Alt-F8
// inside the reader passed through as an ordinary key.
#include <string>

#include "frame/frame_fixture.h"
#include "frame/main_menu.h"
#include "platform/dos_files.h"
#include "platform/keys.h"

namespace quillon::frame {
namespace {

namespace scan = platform::scan;

class ReaderHotKeyTest : public FrameTest {
 protected:
  void Enter() { fake.PressKey(platform::MakeKeyWord(scan::kEnter, 13)); }
  void Esc() { fake.PressKey(platform::MakeKeyWord(scan::kEsc, 27)); }
};

TEST_F(ReaderHotKeyTest, F8AndAltF8OpenTheReaderOverTheMainMenu) {
  ASSERT_EQ(platform::dos::WriteWholeFile("NOTES.TXT", "first line\r\n"), platform::dos::kOk);
  for (uint8_t key : {scan::F(8), scan::kAltF8}) {
    fake.PressScan(key);
    fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("File name:")); });
    fake.TypeText("notes.txt");
    Enter();
    fake.Then([&] {
      EXPECT_EQ(Text(2, 1, 14), "File notes.txt");
      EXPECT_EQ(Text(3, 1, 10), "first line");
    });
    fake.PressScan(scan::kAltF8);  // inside the reader: no second file-name prompt
    fake.Then([&] {
      EXPECT_FALSE(fake.ScreenContains("File name:"));
      EXPECT_EQ(Text(3, 1, 10), "first line");
    });
    Esc();
    fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("Main sections:")); });
  }
  fake.TypeText("\x11");
  EXPECT_FALSE(MainMenu());
  EXPECT_FALSE(ui::state.FileReaderBusy);
}

}  // namespace
}  // namespace quillon::frame
