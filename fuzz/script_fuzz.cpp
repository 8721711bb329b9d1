// Runs arbitrary script files through the script file's readers and the interpreter on the
// fake platform, with no line and a keyboard that presses Esc now and then. Nothing may crash,
// nothing may hang (a loop that never waits ends at the next Esc), and what the script sets
// stays within its fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "comm/session_hooks.h"
#include "comm/session_state.h"
#include "editor/editor_state.h"
#include "platform/dos_files.h"
#include "platform/fake/fake_platform.h"
#include "platform/serial_bus.h"
#include "script/interpreter.h"
#include "script/script_file.h"
#include "script/script_state.h"
#include "script/script_syntax.h"
#include "settings/config_record.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"
#include "support/temp_drive.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace {

using namespace quillon;

// Every look at the keyboard lets a little virtual time pass, so that the Esc presses fall
// due also while a script loops without waiting.
class FuzzPlatform : public platform::FakePlatform {
 public:
  bool KeyWaiting() override {
    Advance(kSecondsPerLook);
    return FakePlatform::KeyWaiting();
  }

 private:
  static constexpr double kSecondsPerLook = 0.01;
};

constexpr int kEscPresses = 50;
constexpr double kEscInterval = 5.0;

// The drive C: of every run, emptied before each: the files a script made are gone.
const std::string& FreshDrive() {
  static const testing::TempDirectory* drive = new testing::TempDirectory("quillon-fuzz");
  for (const auto& entry : std::filesystem::directory_iterator(drive->Path())) {
    std::filesystem::remove_all(entry.path());
  }
  static const std::string root = drive->Root();
  return root;
}

void CheckBounds() {
  for (const std::string& name : script::state.ScriptNames) {
    if (name.size() > script::kScriptNameLength) std::abort();
  }
  for (const std::string& variable : script::state.ScriptVariables) {
    if (variable.size() > script::kMaxScriptLine) std::abort();
  }
  if (comm::session.CurrentLine.size() > comm::kMaxLineLength) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FuzzPlatform fake;
  fake.SetEnv("QUILLON_DRIVE_C", FreshDrive());
  fake.SetEnv("QUILLON_COM1", "none");
  platform::SetCurrent(&fake);
  platform::ResetSerialHardware();
  ui::InitialiseScreen();
  ui::Initialise();
  settings::Config = settings::ConfigRecord{};
  settings::state = settings::State{};
  settings::SetGuildHouseDefaults(settings::GuildHouses);
  editor::InitialiseEditor();
  comm::InitialiseSerialPort();
  comm::InitialiseSession();
  comm::hooks = comm::SessionHooks{};
  comm::DrawFreshOnlineScreen();
  script::InitialiseScripts();
  // The first byte chooses the script to run and whether it is also the log-on script.
  uint8_t choice = data[0];
  char digit = static_cast<char>('3' + choice % 7);
  if (choice & 0x80) settings::state.Switch.LogonScript = digit - '0';
  for (int i = 1; i <= kEscPresses; ++i) fake.TypeText("\x1b", kEscInterval);

  platform::dos::WriteWholeFile("SCRIPT.TXT",
                                std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  script::LoadScriptNames();
  try {
    script::RunUserScript(digit);
  } catch (const platform::ScriptExhausted&) {
    // A wait for a key after the last Esc, or for a line that stays silent.
  }
  CheckBounds();
  script::DeleteScript(digit);
  script::LoadScriptNames();
  CheckBounds();
  comm::InitialiseSession();  // closes the capture files
  platform::ResetSerialHardware();
  platform::SetCurrent(nullptr);
  return 0;
}
