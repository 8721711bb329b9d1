// Feeds arbitrary bytes as a text file to the file reader (Alt-F8), cut from the input by
// fuzz_input.h into the file and the keys pressed in it: ordinary characters (the reader's
// commands, its search and block keys) and the movement keys. Nothing may crash or hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "platform/dos_files.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "support/temp_drive.h"
#include "ui/menu_state.h"
#include "ui/screen.h"
#include "util/file_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon;
  namespace dos = platform::dos;
  namespace scan = platform::scan;
  static constexpr uint8_t kMoves[] = {
      scan::kHome, scan::kEnd,   scan::kUp,       scan::kDown,     scan::kPgUp,     scan::kPgDn,
      scan::kLeft, scan::kRight, scan::kCtrlPgUp, scan::kCtrlPgDn, scan::kCtrlHome, scan::kCtrlEnd};
  platform::FakePlatform fake;
  static quillon::testing::TempDrive drive{fake, "quillon-reader-fuzz"};
  fake.SetEnv("QUILLON_DRIVE_C", drive.Root());
  platform::SetCurrent(&fake);
  ui::InitialiseScreen();
  ui::Initialise();
  util::InitialiseFileReader();
  const std::vector<std::string> parts = fuzz::InputParts(data, size, 2);
  if (dos::WriteWholeFile("F.TXT", parts[0]) != dos::kOk) std::abort();
  for (char c : parts[1].substr(0, 64)) {
    const auto key = static_cast<uint8_t>(c);
    if (key >= 0xF0) {
      fake.PressScan(kMoves[key % std::size(kMoves)]);
    } else if (key != 0) {
      fake.TypeText(std::string(1, static_cast<char>(key)));
    }
  }
  for (int i = 0; i < 4; ++i) fake.PressKey(platform::MakeKeyWord(scan::kEsc, 27));
  try {
    util::FileReader("F.TXT", "");
  } catch (const platform::ScriptExhausted&) {
  }
  platform::SetCurrent(nullptr);
  return 0;
}
