// The configuration page of Quillon setup: every setting of the configuration and the mail
// archive files in one form, and the commands that create, delete and switch configuration sets.
#include "comm/log_on.h"
#include "editor/editor_state.h"
#include "frame/setup.h"
#include "platform/keys.h"
#include "settings/config_record.h"
#include "settings/guildhouse_table.h"
#include "ui/field_editors.h"
#include "ui/form_loop.h"
#include "ui/help_lines.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/screen.h"
#include "ui/text_utils.h"

namespace quillon::frame {
namespace {

namespace scan = platform::scan;
using settings::Config;

constexpr int kFieldCount = 26;
constexpr int kLastMainField = 15;    // the fields of the "Main Configuration" help page
constexpr int kFirstRightField = 16;  // the first field of the right column
constexpr int kRightColumn = 38;
constexpr int kRightTop = 4;
constexpr int kPageTop = 2;

// Columns the values take on the page (the editors' widths, or the widest value shown).
constexpr int kTextWidth = 14;
constexpr int kIdWidth = static_cast<int>(settings::kUserIdLength);
constexpr int kPasswordWidth = static_cast<int>(settings::kPasswordLength);
constexpr int kMailAddressWidth = static_cast<int>(settings::kMailAddressLength);
constexpr int kCharWidth = 9;
constexpr int kRealWidth = 8;
constexpr int kWordWidth = 7;
constexpr int kArchiveWidth = 19;
constexpr int kFileWidth = 16;

constexpr uint16_t kLowestComPort = 1;
constexpr uint16_t kHighestComPort = 4;
constexpr uint16_t kLowestSpeed = 2;  // a lower speed does not fit the UART's divisor

const ui::KeySet kExitKeys{ui::kEnter, ui::kEsc};
const ui::KeySet kExitScanCodes{scan::F(3), scan::F(4),  scan::F(5),  scan::F(6),
                                scan::kUp,  scan::kPgUp, scan::kDown, scan::kPgDn};

settings::GuildHouseEntry& MailEntry() {
  return settings::GuildHouses.Entry(settings::kMailEntry);
}

// The password is never shown outside its own field's editing.
std::string Masked(const std::string& password) {
  return std::string(password.size(), '*');
}

std::string YesNo(bool flag) {
  return ui::YesNoLetter(flag);
}

// Edits a copy of value and keeps what was typed only when accept allows it; otherwise the
// user stays in the field with the old value, unless the program is being left.
template <typename T, typename Edit, typename Accept>
uint8_t EditChecked(T& value, Edit edit, Accept accept) {
  T typed = value;
  uint8_t key = edit(typed);
  if (key != 0 && accept(typed)) {
    value = typed;
    return key;
  }
  return ui::state.ExitRequested ? ui::kEsc : 0;
}

// A number of the field accepted only from lowest up.
template <typename T>
uint8_t EditWordFrom(int fieldNo, T& value, uint16_t lowest, uint16_t highest = 65535) {
  return EditChecked(
      value,
      [&](T& typed) {
        auto word = static_cast<uint16_t>(typed);
        uint8_t key = ui::EditWord(fieldNo, word, kExitKeys, kExitScanCodes);
        typed = static_cast<T>(word);
        return key;
      },
      [&](T typed) {
        auto word = static_cast<uint16_t>(typed);
        return word >= lowest && word <= highest;
      });
}

uint8_t EditScrolling(int fieldNo, std::string& text, size_t maxLength) {
  return ui::EditScrollingText(text, kTextWidth, fieldNo, kExitKeys, kExitScanCodes,
                               static_cast<int>(maxLength));
}

uint8_t EditUpper(int fieldNo, std::string& text, size_t maxLength) {
  return ui::EditUpper(fieldNo, text, static_cast<int>(maxLength), kExitKeys, kExitScanCodes);
}

uint8_t EditPath(int fieldNo, std::string& path, int width, size_t maxLength) {
  return ui::EditPath(fieldNo, path, width, kExitKeys, kExitScanCodes, static_cast<int>(maxLength));
}

uint8_t EditYesNo(int fieldNo, bool& flag) {
  return ui::EditYesNo(fieldNo, flag, kExitKeys, kExitScanCodes);
}

uint8_t EditReal(int fieldNo, double& value) {
  return ui::EditReal(fieldNo, value, kExitKeys, kExitScanCodes);
}

uint8_t EditChar(int fieldNo, char& character) {
  return ui::EditChar(fieldNo, character, kExitKeys, kExitScanCodes);
}

struct Field {
  const char* heading;  // the heading in front of the field, or nullptr
  const char* label;
  int width;  // the columns its value takes
  std::string (*shown)();
  uint8_t (*edit)(int fieldNo);
};

// The fields in field-number order: the left column 1..15, the right column 16..26.
const Field kFields[kFieldCount] = {
    {"Orvia options:", "      Phone number:", kTextWidth, [] { return Config.PhoneNumber; },
     [](int f) { return EditScrolling(f, Config.PhoneNumber, settings::kPhoneNumberLength); }},
    {nullptr, "           User ID:", kIdWidth, [] { return Config.UserId; },
     [](int f) { return EditUpper(f, Config.UserId, settings::kUserIdLength); }},
    {nullptr, "          Password:", kPasswordWidth, [] { return Masked(Config.Password); },
     [](int f) { return EditUpper(f, Config.Password, settings::kPasswordLength); }},
    {nullptr, "   OV Mail address:", kMailAddressWidth, [] { return Config.MailAddress; },
     [](int f) { return EditUpper(f, Config.MailAddress, settings::kMailAddressLength); }},
    {nullptr, "  Prompt character:", kCharWidth, [] { return ui::CharDisplay(Config.PromptChar); },
     [](int f) { return EditChar(f, Config.PromptChar); }},
    {nullptr, "   Break character:", kCharWidth, [] { return ui::CharDisplay(Config.BreakChar); },
     [](int f) { return EditChar(f, Config.BreakChar); }},
    {nullptr, "Prime-time rate/hr:", kRealWidth, [] { return ui::RealText(Config.PrimeRate, 2); },
     [](int f) { return EditReal(f, Config.PrimeRate); }},
    {nullptr, "    Non-prime-time:", kRealWidth,
     [] { return ui::RealText(Config.NonPrimeRate, 2); },
     [](int f) { return EditReal(f, Config.NonPrimeRate); }},
    {"Modem options:", "COM: port (1 to 4):", kWordWidth,
     [] { return ui::IntToText(Config.ComPort); },
     [](int f) { return EditWordFrom(f, Config.ComPort, kLowestComPort, kHighestComPort); }},
    {nullptr, "             Speed:", kWordWidth, [] { return ui::IntToText(Config.Speed); },
     [](int f) { return EditWordFrom(f, Config.Speed, kLowestSpeed); }},
    {nullptr, "     Reset command:", kTextWidth, [] { return Config.ResetCommand; },
     [](int f) { return EditScrolling(f, Config.ResetCommand, settings::kResetCommandLength); }},
    {nullptr, "      Dial command:", kTextWidth, [] { return Config.DialCommand; },
     [](int f) { return EditScrolling(f, Config.DialCommand, settings::kDialCommandLength); }},
    {nullptr, "Command terminator:", kTextWidth, [] { return Config.CommandTerminator; },
     [](int f) {
       return ui::EditText(f, Config.CommandTerminator, kTextWidth, kExitKeys, kExitScanCodes);
     }},
    {nullptr, "Connection message:", kTextWidth, [] { return Config.ConnectMessage; },
     [](int f) {
       return EditScrolling(f, Config.ConnectMessage, settings::kConnectMessageLength);
     }},
    {nullptr, "     No connection:", kTextWidth, [] { return Config.NoConnectMessage; },
     [](int f) {
       return EditScrolling(f, Config.NoConnectMessage, settings::kNoConnectMessageLength);
     }},
    {"Video options:", "   Long screen EGA:", 1, [] { return YesNo(Config.LongScreenEga); },
     [](int f) {
       uint8_t key = EditYesNo(f, Config.LongScreenEga);
       ui::state.LongScreenEga = Config.LongScreenEga;  // the screen layer's copy
       return key;
     }},
    {"GuildHouse options:", "   Use usual marks?", 1, [] { return YesNo(Config.UseUsualMarks); },
     [](int f) { return EditYesNo(f, Config.UseUsualMarks); }},
    {nullptr, "     Use Xmodem-1k?", 1, [] { return YesNo(Config.UseXmodem1K); },
     [](int f) { return EditYesNo(f, Config.UseXmodem1K); }},
    {"Editor options:", " Default to insert?", 1, [] { return YesNo(Config.DefaultInsert); },
     [](int f) {
       uint8_t key = EditYesNo(f, Config.DefaultInsert);
       editor::editorState.InsertMode = Config.DefaultInsert;
       return key;
     }},
    {"OV Mail options:", "   Automatic Xmodem?", 1, [] { return YesNo(Config.AutoXmodem); },
     [](int f) { return EditYesNo(f, Config.AutoXmodem); }},
    {nullptr, " Input archive file:", kArchiveWidth, [] { return MailEntry().InputArchive; },
     [](int f) {
       return EditPath(f, MailEntry().InputArchive, kArchiveWidth, settings::kArchiveLength);
     }},
    {nullptr, "Output archive file:", kArchiveWidth, [] { return MailEntry().OutputArchive; },
     [](int f) {
       return EditPath(f, MailEntry().OutputArchive, kArchiveWidth, settings::kArchiveLength);
     }},
    {"Quillon options:", "      Script file name:", kFileWidth, [] { return Config.ScriptFile; },
     [](int f) { return EditPath(f, Config.ScriptFile, kFileWidth, settings::kScriptFileLength); }},
    {nullptr, "Address list file name:", kFileWidth, [] { return Config.AddressFile; },
     [](int f) {
       return EditPath(f, Config.AddressFile, kFileWidth, settings::kAddressFileLength);
     }},
    {nullptr, "     Billing file name:", kFileWidth, [] { return Config.BillingFile; },
     [](int f) {
       return EditPath(f, Config.BillingFile, kFileWidth, settings::kBillingFileLength);
     }},
    {nullptr, "    Time-out (seconds):", kRealWidth,
     [] { return ui::RealText(Config.TimeoutSeconds, 1); },
     [](int f) {
       return EditChecked(
           Config.TimeoutSeconds, [&](double& typed) { return EditReal(f, typed); },
           [](double typed) { return typed >= settings::kShortestTimeout; });
     }},
};

const Field& FieldAt(int fieldNo) {
  return kFields[fieldNo - 1];
}

// The field's value as the page shows it, padded to its columns.
std::string FieldValue(int fieldNo) {
  const Field& field = FieldAt(fieldNo);
  return ui::PadRight(field.shown(), field.width);
}

// Draws the field's value again after its editor, which leaves the value as it edited it.
void ShowField(int fieldNo) {
  const ui::FieldPosition& at = ui::state.FieldPositions[static_cast<size_t>(fieldNo)];
  ui::WriteAt(at.row, at.column, ui::Colour(ui::kFormValueColour), FieldValue(fieldNo));
}

uint8_t EditAndShow(int fieldNo) {
  uint8_t key = FieldAt(fieldNo).edit(fieldNo);
  ShowField(fieldNo);
  return key;
}

std::string HelpTopicOf(int fieldNo) {
  return fieldNo <= kLastMainField ? "Main Configuration" : "Quillon setup (continued)";
}

void DrawKeyHelp() {
  ui::BeginBottomHelp(2);
  ui::BottomHelpItem("Esc", "Exit");
  ui::BottomHelpItem("PgUp/PgDn", "Other sections");
  ui::BottomHelpItem("F3", "Create new config set");
  ui::BottomHelpItem("F4", "Delete this set");
  ui::BottomHelpItem("F5", "Previous set");
  ui::BottomHelpItem("F6", "Next set");
}

// The set commands; false for a key that is none of them.
bool SetCommand(uint8_t key) {
  if (key == scan::F(3)) {
    Config.CreateSet();  // ignored with seven sets
  } else if (key == scan::F(4)) {
    Config.DeleteSet();  // ignored with one set
  } else if (key == scan::F(5)) {
    Config.PreviousSet();
  } else if (key == scan::F(6)) {
    Config.NextSet();
  } else {
    return false;
  }
  return true;
}

}  // namespace

void ShowConfigurationPage() {
  Config.LoadLiveFromSet();
  int bottom = ui::state.ScreenRows - 2;
  ui::BeginMenuScreen("Orvia/Modem/Options Configuration menu", false, kPageTop, 1, bottom, 80);
  for (int row = kPageTop + 1; row < bottom; ++row) {
    ui::WriteAt(row, 2, ui::Colour(ui::kNormalColour), std::string(78, ' '));
  }
  ui::state.FieldCount = 0;
  for (int fieldNo = 1; fieldNo <= kFieldCount; ++fieldNo) {
    const Field& field = FieldAt(fieldNo);
    if (fieldNo == kFirstRightField) {
      ui::MoveCursorAbsolute(kRightColumn, kRightTop);
      ui::state.LeftMargin = kRightColumn;
    }
    if (field.heading != nullptr) {
      // Each group follows the one above without a blank row, so that both columns fit.
      if (fieldNo != 1 && fieldNo != kFirstRightField) ui::CursorUpOneRow();
      ui::MenuHeading(field.heading);
    }
    ui::FormLabel(field.label, FieldValue(fieldNo));
  }
}

uint8_t ConfigurationPage() {
  const int16_t port = Config.ComPort;
  const uint16_t speed = Config.Speed;
  ui::ClearScreenWithBanner();
  DrawKeyHelp();
  ShowConfigurationPage();
  int fieldNo = 1;
  uint8_t key = 0;
  for (;;) {
    key = ui::RunFormLoop(HelpTopicOf, kFieldCount, fieldNo, EditAndShow);
    if (!SetCommand(key)) break;
    ShowConfigurationPage();
  }
  Config.StoreLiveIntoSet();  // the current set keeps what was typed
  if (Config.ComPort != port || Config.Speed != speed) comm::ReopenLine();
  if (Config.Speed != Config.StatsSpeed) {
    // The throughput statistics were gathered at another speed.
    Config.StatsSpeed = Config.Speed;
    Config.StatsBytes = 0;
    Config.StatsSeconds = 0;
  }
  return key;
}

}  // namespace quillon::frame
