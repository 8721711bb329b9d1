#include "settings/config_file.h"

#include "platform/dos_files.h"
#include "settings/program_state.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace quillon::settings {
namespace {

using ui::RecordReader;
using ui::RecordWriter;

constexpr size_t kVersionSpace = 4;
constexpr size_t kSetStringSpace = 255;
constexpr size_t kSetLinksSize = 8;  // the ring links of the set, meaningless on disk
constexpr const char* kLastOldVersion = "1.00";
constexpr const char* kConfigTempName = "QUILLON.$$$";
// Where damaged files are kept, the first free one taken: QUILLON.BAK, then QUILLON.BA1 ..
// QUILLON.BA9.
constexpr const char* kConfigBackupStem = "QUILLON.BA";
constexpr int kConfigBackups = 10;
constexpr int kMonochromeMode = 7;

// The colour table kept for the kind of screen in use.
ColourTable& ScreenColours(ConfigRecord& config) {
  return ui::screen.VideoMode == kMonochromeMode ? config.MonoColours : config.ColourColours;
}

// The settings the screen layer keeps a copy of.
void ApplyToScreen() {
  ui::state.AttributeTable = ScreenColours(Config);
  ui::state.LongScreenEga = Config.LongScreenEga;
}

void WriteColours(RecordWriter& out, const ColourTable& colours) {
  for (uint8_t attribute : colours) out.U8(attribute);
}

void ReadColours(RecordReader& in, ColourTable& colours) {
  for (uint8_t& attribute : colours) attribute = in.U8();
}

void WriteSet(RecordWriter& out, const ConfigSet& set) {
  out.FixedString(set.PhoneNumber, kSetStringSpace);
  out.U16(set.Speed);
  out.Real(set.PrimeRate);
  out.Real(set.NonPrimeRate);
  out.FixedString(set.MailAddress, kSetStringSpace);
  out.FixedString(set.UserId, kSetStringSpace);
  out.FixedString(set.Password, kSetStringSpace);
  out.Zeros(kSetLinksSize);
}

ConfigSet ReadSet(RecordReader& in) {
  ConfigSet set;
  set.PhoneNumber = in.FixedString(kSetStringSpace, kPhoneNumberLength);
  set.Speed = in.U16();
  set.PrimeRate = in.Real();
  set.NonPrimeRate = in.Real();
  set.MailAddress = in.FixedString(kSetStringSpace, kMailAddressLength);
  set.UserId = in.FixedString(kSetStringSpace, kUserIdLength);
  set.Password = in.FixedString(kSetStringSpace, kPasswordLength);
  in.Skip(kSetLinksSize);
  return set;
}

// Throughput statistics outside 10..240 characters a second are not believed.
void CheckThroughput(ConfigRecord& config) {
  if (config.StatsSeconds == 0) {
    config.StatsBytes = 0;
    return;
  }
  double rate = static_cast<double>(config.StatsBytes) / config.StatsSeconds;
  if (config.StatsBytes < 0 || config.StatsSeconds < 0 || rate < 10 || rate > 240) {
    config.StatsBytes = 0;
    config.StatsSeconds = 0;
  }
}

// Reads the file; when it is understood it is taken into Config and GuildHouses and `loaded`
// is set. The result is the DOS error of the read.
int ReadConfiguration(bool& loaded) {
  std::string bytes;
  int error = platform::dos::ReadWholeFile(kConfigFileName, bytes);
  loaded = error == platform::dos::kOk && DecodeConfiguration(bytes, Config, GuildHouses);
  if (loaded) ApplyToScreen();
  return error;
}

// Renames the damaged file to the first free backup name, for its owner only; the DOS error
// when there is none or the rename fails.
int SetDamagedFileAside(std::string& keptAs) {
  namespace dos = platform::dos;
  if (int error = dos::MakeOwnerOnly(kConfigFileName)) return error;
  for (int i = 0; i < kConfigBackups; ++i) {
    std::string name =
        kConfigBackupStem + std::string(1, i == 0 ? 'K' : static_cast<char>('0' + i));
    if (dos::FileExists(name)) continue;
    int error = dos::RenameFile(kConfigFileName, name);
    if (error == dos::kOk) keptAs = name;
    return error;
  }
  return dos::kAccessDenied;
}

}  // namespace

std::string EncodeConfiguration(const ConfigRecord& config, const GuildHouseTable& table) {
  RecordWriter out;
  out.FixedString(kConfigVersion, kVersionSpace);
  out.I16(static_cast<int16_t>(table.GuildHouseCount));
  for (int i = kTerminalEntry; i <= table.GuildHouseCount; ++i) {
    WriteGuildHouseEntry(out, table.Entry(i));
  }
  out.I16(config.ComPort);
  out.U16(config.Speed);
  WriteColours(out, config.MonoColours);
  WriteColours(out, config.ColourColours);
  out.String(config.ResetCommand);
  out.String(config.DialCommand);
  out.String(config.CommandTerminator);
  out.String(config.PhoneNumber);
  out.String(config.UserId);
  out.String(config.Password);
  out.String(config.ConnectMessage);
  out.String(config.NoConnectMessage);
  out.Char(config.PromptChar);
  out.Char(config.BreakChar);
  out.Real(config.TimeoutSeconds);
  out.FixedString(config.MailAddress, kMailAddressLength);
  out.Real(config.PrimeRate);
  out.Real(config.NonPrimeRate);
  out.String(config.ScriptFile);
  out.String(config.AddressFile);
  out.U16(config.StatsSpeed);
  out.I32(config.StatsBytes);
  out.I32(config.StatsSeconds);
  out.Bool(config.AutoXmodem);
  out.Bool(config.LongScreenEga);
  out.Bool(config.UseUsualMarks);
  out.Bool(config.DefaultInsert);
  out.String(config.BillingFile);
  out.Bool(config.UseXmodem1K);
  out.I16(static_cast<int16_t>(config.SetCount()));
  // The other sets, in ring order from the successor of the current one.
  for (int step = 1; step < config.SetCount(); ++step) {
    WriteSet(out, config.Sets[static_cast<size_t>((config.CurrentSet + step) % config.SetCount())]);
  }
  return out.Bytes();
}

bool DecodeConfiguration(std::string_view bytes, ConfigRecord& config, GuildHouseTable& table) {
  RecordReader in(bytes);
  std::string version = in.FixedString(kVersionSpace, kVersionSpace);
  int count = in.I16();
  bool oldLayout = version <= kLastOldVersion;
  if (!in.Ok() || count < 0 || count > kMaxGuildHouses ||
      (!oldLayout && version != kConfigVersion)) {
    return false;
  }

  GuildHouseTable newTable;
  newTable.GuildHouseCount = count;
  for (int i = kTerminalEntry; i <= count; ++i) {
    newTable.Entry(i) = oldLayout ? ReadOldGuildHouseEntry(in) : ReadGuildHouseEntry(in);
  }

  ConfigRecord c;
  c.ComPort = in.I16();
  c.Speed = in.U16();
  ReadColours(in, c.MonoColours);
  ReadColours(in, c.ColourColours);
  c.ResetCommand = in.String(kResetCommandLength);
  c.DialCommand = in.String(kDialCommandLength);
  c.CommandTerminator = in.String(kCommandTerminatorLength);
  c.PhoneNumber = in.String(kPhoneNumberLength);
  c.UserId = in.String(kUserIdLength);
  c.Password = in.String(kPasswordLength);
  c.ConnectMessage = in.String(kConnectMessageLength);
  c.NoConnectMessage = in.String(kNoConnectMessageLength);
  c.PromptChar = in.Char();
  c.BreakChar = in.Char();
  c.TimeoutSeconds = in.Real();
  // A file written elsewhere may hold a time-out the setup page would refuse.
  if (!(c.TimeoutSeconds >= kShortestTimeout)) c.TimeoutSeconds = kShortestTimeout;
  c.MailAddress = in.FixedString(kMailAddressLength, kMailAddressLength);
  c.PrimeRate = in.Real();
  c.NonPrimeRate = in.Real();
  c.ScriptFile = in.String(kScriptFileLength);
  c.AddressFile = in.String(kAddressFileLength);
  c.StatsSpeed = in.U16();
  c.StatsBytes = in.I32();
  c.StatsSeconds = in.I32();
  c.AutoXmodem = in.Bool();
  c.LongScreenEga = in.Bool();
  c.UseUsualMarks = in.Bool();
  c.DefaultInsert = in.Bool();
  c.BillingFile = in.String(kBillingFileLength);
  c.UseXmodem1K = in.Bool();
  CheckThroughput(c);

  // The first set holds the live values; the others follow it in ring order.
  c.Sets.assign(1, ConfigSet{});
  c.CurrentSet = 0;
  c.StoreLiveIntoSet();
  if (!oldLayout) {
    int setCount = in.I16();
    if (setCount < 1 || setCount > kMaxSetCount) return false;
    for (int i = 1; i < setCount; ++i) c.Sets.push_back(ReadSet(in));
  }
  if (!in.Ok()) return false;
  config = std::move(c);
  table = std::move(newTable);
  return true;
}

bool LoadConfiguration() {
  bool loaded = false;
  ReadConfiguration(loaded);
  return loaded;
}

int SaveConfiguration() {
  namespace dos = platform::dos;
  if (state.ConfigKept != dos::kOk) return state.ConfigKept;
  ScreenColours(Config) = ui::state.AttributeTable;
  Config.StoreLiveIntoSet();
  // Written beside the old file first, so that a full disk does not leave a broken file.
  return dos::WriteWholeFileThrough(kConfigTempName, kConfigFileName,
                                    EncodeConfiguration(Config, GuildHouses), true);
}

void SetDefaults() {
  Config = ConfigRecord{};
  SetGuildHouseDefaults(GuildHouses);
}

ConfigStart StartConfiguration() {
  namespace dos = platform::dos;
  using Outcome = ConfigStart::Outcome;
  ConfigStart start;
  state.ConfigKept = dos::kOk;
  bool loaded = false;
  int error = ReadConfiguration(loaded);
  if (loaded) return start;
  if (error == dos::kFileNotFound) {
    start.Found = Outcome::Created;
  } else if (error != dos::kOk) {
    start.Found = Outcome::Unreadable;
  } else {
    error = SetDamagedFileAside(start.KeptAs);
    start.Found = error == dos::kOk ? Outcome::Damaged : Outcome::NotSetAside;
  }
  start.Error = error;
  state.ConfigKept = error == dos::kFileNotFound ? dos::kOk : error;
  SetDefaults();
  ApplyToScreen();
  if (state.ConfigKept == dos::kOk) start.SaveError = SaveConfiguration();
  return start;
}

}  // namespace quillon::settings
