/*
 * Tests the encoding and decoding of QUILLON.CFG against bytes built by hand, and the start, load
 * and save paths that use it on a fake platform drive. Fixture appends raw bytes, length-prefixed
 * strings and strings in fixed spaces. Entry, Settings and Set build entries, the first set and
 * further sets from these, and DefaultFile and ThreeSetFile assemble whole files. Tests working on
 * the global Config, GuildHouses and ui state rely on SetUp installing the fake platform and
 * resetting the defaults, and on TearDown removing it. The later tests check damaged, unreadable
 * and unwritable files, the backup names kept, and the 0600 mode of what is written.
 */
#include "settings/config_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/dos_files.h"
#include "platform/fake/fake_platform.h"
#include "settings/program_state.h"
#include "support/temp_drive.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace quillon::settings {
namespace {

using namespace std::string_view_literals;

// Bytes of a QUILLON.CFG written by hand from the file's tables.
struct Fixture {
  std::string bytes;
  Fixture& Raw(std::string_view raw) {
    bytes += raw;
    return *this;
  }
  // Writes a single length byte and then the text, so "ATZ" becomes "\x03ATZ". The string must
  // stay under 256 bytes.
  Fixture& Str(std::string_view s) {
    bytes += static_cast<char>(s.size());
    bytes += s;
    return *this;
  }
  // Takes 1 + space bytes whatever the length of s, provided s fits in space. For example,
  // Fixed("1.01", 4) is five bytes.
  Fixture& Fixed(std::string_view s, size_t space) {
    Str(s);
    bytes.append(space - s.size(), '\0');
    return *this;
  }
  Fixture& Zeros(size_t n) {
    bytes.append(n, '\0');
    return *this;
  }
};

// These are six-byte number fields. kReal60 sits where the default file yields TimeoutSeconds 60,
// and kReal2 sits where set B yields PrimeRate 2.0.
const std::string kReal60("\x86\0\0\0\0\x70", 6);
const std::string kReal35("\x86\0\0\0\0\x0C", 6);
const std::string kReal5("\x83\0\0\0\0\x20", 6);
const std::string kReal2("\x82\0\0\0\0\0", 6);
const std::string kReal1("\x81\0\0\0\0\0", 6);

// A 300-byte entry with the given strings and nothing else set.
void Entry(Fixture& f, std::string_view base, std::string_view page, std::string_view name,
           std::string_view in = "", std::string_view out = "") {
  // The field sizes add up to 300: 65 + 4 + 31 + 15 + 51 + 3 for the first row, and 65 + 65 + 1
  // for the second.
  f.Fixed(base, 64).Fixed(page, 3).Fixed(name, 30).Zeros(9 + 2 + 4).Fixed("", 50).Fixed("", 2);
  f.Fixed(in, 64).Fixed(out, 64).Zeros(1);
}

void DefaultEntries(Fixture& f) {
  // The terminal entry and the mail entry always come first. The GuildHouse count in the header
  // leaves them out, which is why DefaultFile has two entries and a count of 0.
  Entry(f, "QUILLON", "", "Quillon Terminal");
  Entry(f, "MAIL", "200", "OV Electronic Mail", "INPUT.TXT", "OUTPUT.TXT");
}

// These are fourteen attribute bytes each, the monochrome table first and then the colour table.
const std::string kMono("\x07\x70\x07\x0F\x09\x0F\x07\x07\x07\x0F\x07\x70\x0F\x0F", 14);
const std::string kColour("\x07\x4F\x09\x0E\x1F\x0B\x0A\x03\x0B\x0A\x06\x1F\x02\x04", 14);

// Items 4..32 of the default settings, with the given set values.
void Settings(Fixture& f, std::string_view phone = "5551212", std::string_view user = "HRQ93861",
              std::string_view password = "MOSSFERN", std::string_view mail = "J.DOE",
              std::string_view speed = "\xB0\x04") {
  // Speeds are two bytes, low byte first. ThreeSetFile's "\x60\x09" is read back as Speed 2400.
  f.Raw("\x01\x00"sv).Raw(speed).Raw(kMono).Raw(kColour);
  f.Str("ATZ").Str("ATDT").Str("^M").Str(phone).Str(user).Str(password).Str("CONNECT");
  // The "\x03" after "?" is read back as BreakChar. The mail address is held in a 12-byte space.
  f.Str("NO CARRIER").Raw("?\x03").Raw(kReal60).Fixed(mail, 12).Raw(kReal35).Raw(kReal5);
  f.Str("SCRIPT.TXT").Str("ADDRESS.TXT").Raw("\xB0\x04"sv).Zeros(8).Raw("\x01\x00\x00\x01"sv);
  f.Str("BILLING.TXT").Raw("\x01"sv);
}

// One further set is 1046 bytes: four 256-byte strings, 2 speed bytes, two 6-byte numbers and 8
// zero bytes. The damage test relies on that size to find the set count.
void Set(Fixture& f, std::string_view phone, std::string_view speed, std::string_view user,
         std::string_view password, std::string_view mail) {
  f.Fixed(phone, 255).Raw(speed).Raw(kReal2).Raw(kReal1).Fixed(mail, 255).Fixed(user, 255);
  f.Fixed(password, 255).Zeros(8);
}

std::string DefaultFile() {
  Fixture f;
  // The version takes five bytes and the GuildHouse count two, so that count is at offset 5.
  f.Fixed("1.01", 4).Raw("\x00\x00"sv);
  DefaultEntries(f);
  Settings(f);
  // A set count of 1 with no Set records after it.
  f.Raw("\x01\x00"sv);
  return f.bytes;
}

class ConfigFileTest : public ::testing::Test {
 protected:
  // The globals Config, GuildHouses and state are reset here, so no test sees changes made by
  // another test.
  void SetUp() override {
    platform::SetCurrent(&fake_);
    ui::InitialiseScreen();
    ui::Initialise();
    SetDefaults();
    state = State{};
  }
  // The pointer is cleared before fake_ is destroyed.
  void TearDown() override { platform::SetCurrent(nullptr); }
  platform::FakePlatform fake_;
  // Members are built in declaration order. drive_ needs fake_, and root_ needs drive_, so the
  // order must stay as it is.
  quillon::testing::TempDrive drive_{fake_, "quillon-cfg"};
  const std::string root_ = drive_.Root();
};

TEST_F(ConfigFileTest, DefaultsGiveTheDefaultFile) {
  // The tests call StoreLiveIntoSet before encoding the global Config, so that the current set
  // holds the live values.
  Config.StoreLiveIntoSet();
  EXPECT_EQ(EncodeConfiguration(Config, GuildHouses), DefaultFile());

  ConfigRecord loaded;
  GuildHouseTable table;
  ASSERT_TRUE(DecodeConfiguration(DefaultFile(), loaded, table));
  EXPECT_EQ(table.GuildHouseCount, 0);
  EXPECT_EQ(table.Entry(kMailEntry).Name, "OV Electronic Mail");
  EXPECT_EQ(table.Entry(kTerminalEntry).WorkFileBase, "QUILLON");
  EXPECT_EQ(loaded.SetCount(), 1);
  EXPECT_EQ(loaded.TimeoutSeconds, 60);
  EXPECT_EQ(loaded.BreakChar, '\x03');
  // Decoding and then encoding again gives back the same bytes exactly.
  EXPECT_EQ(EncodeConfiguration(loaded, table), DefaultFile());
}

std::string ThreeSetFile() {
  Fixture f;
  f.Fixed("1.01", 4).Raw("\x02\x00"sv);
  DefaultEntries(f);
  Entry(f, "PCUSERS", "615", "PC Users", "IN.TXT", "OUT.TXT");
  Entry(f, "WRITERS", "42", "Writers", "INPUT.TXT", "OUTPUT.TXT");
  // Set A is written in the Settings block, and sets B and C follow as Set records after the count
  // of 3.
  Settings(f, "5550001", "AAAA0001", "PASSA", "A.ONE", "\x60\x09");
  f.Raw("\x03\x00"sv);
  Set(f, "5550002", "\x80\x25", "BBBB0002", "PASSB", "B.TWO");
  Set(f, "5550003", "\x00\x4B"sv, "CCCC0003", "PASSC", "C.THREE");
  return f.bytes;
}

TEST_F(ConfigFileTest, ThreeSetsLoadWithTheFirstCurrentAndSaveInRingOrder) {
  ConfigRecord config;
  GuildHouseTable table;
  ASSERT_TRUE(DecodeConfiguration(ThreeSetFile(), config, table));
  ASSERT_EQ(config.SetCount(), 3);
  // The first set in the file is the current one after loading.
  EXPECT_EQ(config.CurrentSet, 0);
  EXPECT_EQ(config.UserId, "AAAA0001");
  EXPECT_EQ(config.Speed, 2400);
  EXPECT_EQ(table.GuildHouseCount, 2);
  EXPECT_EQ(table.Entry(2).Page, "42");
  EXPECT_EQ(table.Entry(1).InputArchive, "IN.TXT");
  EXPECT_EQ(EncodeConfiguration(config, table), ThreeSetFile());

  // NextSet walks A to B to C and back to A. PreviousSet from A lands on C, whose "\x00\x4B" reads
  // as 19200.
  config.NextSet();
  EXPECT_EQ(config.UserId, "BBBB0002");
  EXPECT_EQ(config.Speed, 9600);
  EXPECT_EQ(config.PrimeRate, 2.0);
  config.NextSet();
  EXPECT_EQ(config.MailAddress, "C.THREE");
  config.NextSet();
  EXPECT_EQ(config.Password, "PASSA");
  config.PreviousSet();
  EXPECT_EQ(config.Speed, 19200);

  // Saved with C current, C's values come first, then A and B.
  ConfigRecord again;
  // The current set is written first, so decoding a file saved with C current gives C first,
  // followed by A and B in ring order.
  ASSERT_TRUE(DecodeConfiguration(EncodeConfiguration(config, table), again, table));
  EXPECT_EQ(again.UserId, "CCCC0003");
  again.NextSet();
  EXPECT_EQ(again.UserId, "AAAA0001");
  again.NextSet();
  EXPECT_EQ(again.UserId, "BBBB0002");
}

TEST_F(ConfigFileTest, CreateAndDeleteSets) {
  Config.Password = "FIRST";
  ASSERT_TRUE(Config.CreateSet());
  EXPECT_EQ(Config.Password, "FIRST");  // the copy is current
  Config.Password = "SECOND";
  Config.NextSet();  // the successor of the copy is the set it was made from
  EXPECT_EQ(Config.Password, "FIRST");
  Config.NextSet();
  EXPECT_EQ(Config.Password, "SECOND");
  while (Config.SetCount() < kMaxSetCount) ASSERT_TRUE(Config.CreateSet());
  EXPECT_FALSE(Config.CreateSet());
  EXPECT_EQ(Config.SetCount(), 7);
  Config.Password = "GONE";
  // After a delete, another set becomes current, here one of the copies holding SECOND.
  ASSERT_TRUE(Config.DeleteSet());
  EXPECT_EQ(Config.SetCount(), 6);
  EXPECT_EQ(Config.Password, "SECOND");
  while (Config.SetCount() > 1) ASSERT_TRUE(Config.DeleteSet());
  // The last set cannot be deleted. The one left is the set that every copy was made from.
  EXPECT_FALSE(Config.DeleteSet());
  EXPECT_EQ(Config.Password, "FIRST");
}

TEST_F(ConfigFileTest, OldFileIsConvertedAndWrittenInTheNewLayout) {
  auto oldEntry = [](Fixture& f, std::string_view base, std::string_view page,
                     std::string_view name, std::string_view in, std::string_view out) {
    // An old entry is 219 bytes: a base of 10, and input and output of 50 each.
    f.Fixed(base, 10).Fixed(page, 3).Fixed(name, 30);
    // The "MD" bytes become TopicMarkOrigin 'M' and FileMarkOrigin 'D'. The four-byte date, low
    // byte first, reads as 723744.
    f.Raw("\x01\x00\x01\x00\x00\x00\x00\x00\x00"sv).Raw("MD").Raw("\x20\x0B\x0B\x00"sv);
    // The old layout has two bytes, "\xAA\xBB", between the date and the path. The new layout has
    // none there, so they are dropped.
    f.Raw("\xAA\xBB"sv).Fixed("D:\\FILES\\", 50).Fixed("AN", 2).Fixed(in, 50).Fixed(out, 50);
  };
  Fixture old;
  old.Fixed("1.00", 4).Raw("\x01\x00"sv);
  oldEntry(old, "QUILLON", "", "Quillon Terminal", "", "");
  oldEntry(old, "MAIL", "200", "OV Electronic Mail", "INPUT.TXT", "OUTPUT.TXT");
  oldEntry(old, "PCUSERS", "615", "PC Users", "IN.TXT", "OUT.TXT");
  ASSERT_EQ(old.bytes.size(), 7u + 3 * 219);
  // A 1.00 file has no set count after the settings, yet it loads with one set.
  Settings(old);

  ConfigRecord config;
  GuildHouseTable table;
  ASSERT_TRUE(DecodeConfiguration(old.bytes, config, table));
  ASSERT_EQ(table.GuildHouseCount, 1);
  const GuildHouseEntry& entry = table.Entry(1);
  EXPECT_EQ(entry.WorkFileBase, "PCUSERS");
  EXPECT_EQ(entry.Name, "PC Users");
  EXPECT_TRUE(entry.ActivityFlags[settings::kNewMessagesFlag]);
  EXPECT_FALSE(entry.ActivityFlags[settings::kOutgoingFlag]);
  EXPECT_TRUE(entry.ActivityFlags[settings::kTopicsMarkedFlag]);
  EXPECT_EQ(entry.TopicMarkOrigin, 'M');
  EXPECT_EQ(entry.FileMarkOrigin, 'D');
  EXPECT_EQ(entry.LastFileDate, 723744);
  EXPECT_EQ(entry.LibraryPath, "D:\\FILES\\");
  EXPECT_EQ(entry.PassOneOptions, "AN");
  EXPECT_EQ(entry.OutputArchive, "OUT.TXT");
  // AutoSave has no old counterpart and comes out false.
  EXPECT_FALSE(entry.AutoSave);
  EXPECT_EQ(config.SetCount(), 1);

  Fixture expected;
  expected.Fixed("1.01", 4).Raw("\x01\x00"sv);
  auto newEntry = [&](std::string_view base, std::string_view page, std::string_view name,
                      std::string_view in, std::string_view out) {
    expected.Fixed(base, 64).Fixed(page, 3).Fixed(name, 30);
    expected.Raw("\x01\x00\x01\x00\x00\x00\x00\x00\x00"sv).Raw("MD").Raw("\x20\x0B\x0B\x00"sv);
    // The base, input and output grow to 64 bytes each, and a zero AutoSave byte ends the entry.
    expected.Fixed("D:\\FILES\\", 50).Fixed("AN", 2).Fixed(in, 64).Fixed(out, 64).Zeros(1);
  };
  newEntry("QUILLON", "", "Quillon Terminal", "", "");
  newEntry("MAIL", "200", "OV Electronic Mail", "INPUT.TXT", "OUTPUT.TXT");
  newEntry("PCUSERS", "615", "PC Users", "IN.TXT", "OUT.TXT");
  Settings(expected);
  // The converted file is written with version 1.01 and a set count of 1.
  expected.Raw("\x01\x00"sv);
  EXPECT_EQ(EncodeConfiguration(config, table), expected.bytes);
}

TEST_F(ConfigFileTest, OverLongStringsAreCutToTheirFields) {
  Fixture f;
  f.Fixed("1.01", 4).Raw("\x00\x00"sv);
  DefaultEntries(f);
  f.Raw("\x01\x00\xB0\x04"sv).Raw(kMono).Raw(kColour);
  // A command terminator of 30 carets comes in.
  f.Str("ATZ").Str("ATDT").Str(std::string(30, '^')).Str("5551212").Str("USERID1234");
  f.Str("PASSWORD12").Str("CONNECT").Str("NO CARRIER").Raw("?\x03").Raw(kReal60);
  f.Raw("\x20").Raw("ABCDEFGHIJKL");  // a length of 32 in a space of 12
  f.Raw(kReal35).Raw(kReal5).Str("SCRIPT.TXT").Str("ADDRESS.TXT").Raw("\xB0\x04"sv).Zeros(8);
  // The "\x01" ends the Settings fields. "\x02\x00" is then a count of two sets, and one Set
  // record follows.
  f.Raw("\x01\x00\x00\x01"sv).Str("BILLING.TXT").Raw("\x01\x02\x00"sv);
  Set(f, "5550002", "\x80\x25", std::string(200, 'U'), std::string(100, 'P'), std::string(40, 'M'));
  ConfigRecord config;
  GuildHouseTable table;
  ASSERT_TRUE(DecodeConfiguration(f.bytes, config, table));
  // Strings longer than their fields are cut: the terminator to 20, the user id and password to 8,
  // and the mail address to 12. The same limits apply to the further set, whose 255-byte spaces
  // hold longer strings.
  EXPECT_EQ(config.CommandTerminator, std::string(20, '^'));
  EXPECT_EQ(config.UserId, "USERID12");
  EXPECT_EQ(config.Password, "PASSWORD");
  EXPECT_EQ(config.MailAddress, "ABCDEFGHIJKL");
  config.NextSet();
  EXPECT_EQ(config.UserId, std::string(8, 'U'));
  EXPECT_EQ(config.Password, std::string(8, 'P'));
  EXPECT_EQ(config.MailAddress, std::string(12, 'M'));
}

// The figures are kept only when both are positive and bytes per second lie between 10 and 240
// inclusive. 2400/10 = 240 is kept, 2410/10 = 241 is dropped, and 99/10 = 9.9 is dropped. Zero
// seconds and the negative pair -2400/-10 are dropped as well. Dropped figures load as 0 and 0.
TEST_F(ConfigFileTest, ThroughputOutsideTenTo240PerSecondIsDropped) {
  const struct {
    int32_t bytes, seconds, keptBytes, keptSeconds;
  } cases[] = {
      {1000, 1000, 0, 0}, {24000, 200, 24000, 200}, {500, 0, 0, 0},     {-2400, -10, 0, 0},
      {2410, 10, 0, 0},   {2400, 10, 2400, 10},     {100, 10, 100, 10}, {99, 10, 0, 0},
  };
  for (const auto& c : cases) {
    Config.StatsBytes = c.bytes;
    Config.StatsSeconds = c.seconds;
    Config.StoreLiveIntoSet();
    ConfigRecord loaded;
    GuildHouseTable table;
    ASSERT_TRUE(DecodeConfiguration(EncodeConfiguration(Config, GuildHouses), loaded, table));
    EXPECT_EQ(loaded.StatsBytes, c.keptBytes) << c.bytes << "/" << c.seconds;
    EXPECT_EQ(loaded.StatsSeconds, c.keptSeconds) << c.bytes << "/" << c.seconds;
  }
}

// A time-out below a second from the file would end every wait at once: it is read as one second.
TEST_F(ConfigFileTest, ATimeOutBelowOneSecondIsReadAsOneSecond) {
  const struct {
    double stored, loaded;
  } cases[] = {{0, 1}, {0.5, 1}, {-30, 1}, {1, 1}, {2.5, 2.5}, {60, 60}};
  for (const auto& c : cases) {
    Config.TimeoutSeconds = c.stored;
    ConfigRecord loaded;
    GuildHouseTable table;
    ASSERT_TRUE(DecodeConfiguration(EncodeConfiguration(Config, GuildHouses), loaded, table));
    EXPECT_EQ(loaded.TimeoutSeconds, c.loaded) << c.stored;
  }
}

TEST_F(ConfigFileTest, DamagedFilesAreRefusedAndChangeNothing) {
  std::string good = ThreeSetFile();
  ConfigRecord config;
  config.UserId = "KEEP";
  GuildHouseTable table;
  // Every proper prefix of a good file is refused, including the empty one.
  for (size_t length = 0; length < good.size(); ++length) {
    ASSERT_FALSE(DecodeConfiguration(good.substr(0, length), config, table)) << length;
  }
  auto patched = [&](size_t at, std::string_view bytes) {
    std::string damaged = good;
    damaged.replace(at, bytes.size(), bytes);
    return damaged;
  };
  // The set count sits two bytes before the two 1046-byte Set records at the end.
  size_t setCountAt = good.size() - 2 * 1046 - 2;
  const std::string damaged[] = {
      patched(5, "\x0C\x00"sv),           // twelve GuildHouses
      patched(5, "\xFF\xFF"sv),           // a negative count
      patched(1, "9.99"),                 // an unknown version
      patched(setCountAt, "\x00\x00"sv),  // no set
      patched(setCountAt, "\x08\x00"sv),  // eight sets
  };
  for (const std::string& bytes : damaged) EXPECT_FALSE(DecodeConfiguration(bytes, config, table));
  ConfigRecord other;
  ASSERT_TRUE(DecodeConfiguration(good, other, table));  // the damage alone made them fail
  // None of the failed decodes changed the record passed in.
  EXPECT_EQ(config.UserId, "KEEP");
}

TEST_F(ConfigFileTest, SaveWritesAFileForTheOwnerOnlyAndLoadReadsIt) {
  // On a new drive there is no file to load.
  EXPECT_FALSE(LoadConfiguration());
  Config.Password = "SECRET";
  GuildHouses.GuildHouseCount = 1;
  GuildHouses.Entry(1).Name = "Writers";
  // The save goes through QUILLON.$$$, which must not be left behind afterwards.
  SaveConfiguration();
  struct stat info {};
  ASSERT_EQ(stat((root_ + "/QUILLON.CFG").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_FALSE(std::filesystem::exists(root_ + "/QUILLON.$$$"));

  SetDefaults();
  ASSERT_TRUE(LoadConfiguration());
  EXPECT_EQ(Config.Password, "SECRET");
  EXPECT_EQ(GuildHouses.Entry(1).Name, "Writers");
  // Saving again replaces the existing file with the encoding of the current globals.
  SaveConfiguration();  // over an existing file
  std::string bytes;
  ASSERT_EQ(platform::dos::ReadWholeFile("QUILLON.CFG", bytes), platform::dos::kOk);
  EXPECT_EQ(bytes, EncodeConfiguration(Config, GuildHouses));
}

TEST_F(ConfigFileTest, ColoursOfTheScreenGoThroughAttributeTable) {
  ui::state.AttributeTable[1] = 0x5E;
  SaveConfiguration();
  // The table is reset before loading, so the 0x5E can only have come from the file.
  ui::state.AttributeTable = ui::kColourDefaults;
  ASSERT_TRUE(LoadConfiguration());
  EXPECT_EQ(ui::state.AttributeTable[1], 0x5E);
  EXPECT_EQ(Config.ColourColours[1], 0x5E);
  // The change went into the colour table only, and the monochrome table kept its defaults.
  EXPECT_EQ(Config.MonoColours, ui::kMonochromeDefaults);
}

TEST_F(ConfigFileTest, AFirstStartWritesTheDefaultsAndAGoodFileLoads) {
  // With no file present, the start resets the changed user id to the defaults and writes the
  // default file without making a backup.
  Config.UserId = "CHANGED";
  ConfigStart start = StartConfiguration();
  EXPECT_EQ(start.Found, ConfigStart::Outcome::Created);
  EXPECT_EQ(start.SaveError, 0);
  std::string bytes;
  ASSERT_EQ(platform::dos::ReadWholeFile("QUILLON.CFG", bytes), platform::dos::kOk);
  EXPECT_EQ(bytes, DefaultFile());
  EXPECT_FALSE(platform::dos::FileExists("QUILLON.BAK"));

  ASSERT_EQ(platform::dos::WriteWholeFile("QUILLON.CFG", ThreeSetFile()), platform::dos::kOk);
  EXPECT_EQ(StartConfiguration().Found, ConfigStart::Outcome::Loaded);
  EXPECT_EQ(Config.UserId, "AAAA0001");
  EXPECT_EQ(GuildHouses.GuildHouseCount, 2);
}

TEST_F(ConfigFileTest, EveryDamagedFileIsKeptForItsOwnerAndNoneIsDeleted) {
  // Successive damaged starts keep the files as BAK, BA1 and BA2 in turn, and none is written
  // over.
  const std::string names[] = {"QUILLON.BAK", "QUILLON.BA1", "QUILLON.BA2"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    // Prefixes of 900, 901 and 902 bytes are each damaged and different from one another, so each
    // backup can be checked for its own bytes.
    std::string damaged = ThreeSetFile().substr(0, 900 + static_cast<size_t>(i));
    ASSERT_EQ(platform::dos::WriteWholeFile("QUILLON.CFG", damaged), platform::dos::kOk);
    Config.UserId = "CHANGED";
    ConfigStart start = StartConfiguration();
    EXPECT_EQ(start.Found, ConfigStart::Outcome::Damaged);
    EXPECT_EQ(start.KeptAs, names[i]);
    // The defaults replace the changed user id.
    EXPECT_EQ(Config.UserId, "HRQ93861");
    std::string bytes;
    ASSERT_EQ(platform::dos::ReadWholeFile(names[i], bytes), platform::dos::kOk);
    EXPECT_EQ(bytes, damaged);
    struct stat info {};
    ASSERT_EQ(stat((root_ + "/" + names[i]).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The defaults were written at once, as on a first start.
    ASSERT_EQ(platform::dos::ReadWholeFile("QUILLON.CFG", bytes), platform::dos::kOk);
    EXPECT_EQ(bytes, DefaultFile());
  }
  for (const std::string& name : names) EXPECT_TRUE(platform::dos::FileExists(name));
}

TEST_F(ConfigFileTest, AFileThatCannotBeReadIsNoDamageAndIsNeverWrittenOver) {
  // A directory of that name cannot be read, whoever runs the program.
  std::filesystem::create_directory(root_ + "/QUILLON.CFG");
  std::ofstream(root_ + "/QUILLON.CFG/inside") << "kept";
  ConfigStart start = StartConfiguration();
  EXPECT_EQ(start.Found, ConfigStart::Outcome::Unreadable);
  // Reading a directory is reported as kAccessDenied. Such a file is not counted as damage, so no
  // backup is made.
  EXPECT_EQ(start.Error, platform::dos::kAccessDenied);
  EXPECT_EQ(start.SaveError, 0);
  EXPECT_EQ(Config.UserId, "HRQ93861");
  EXPECT_FALSE(platform::dos::FileExists("QUILLON.BAK"));
  // Saving is refused as well, and the directory keeps what it holds.
  EXPECT_EQ(SaveConfiguration(), platform::dos::kAccessDenied);
  EXPECT_TRUE(std::filesystem::exists(root_ + "/QUILLON.CFG/inside"));
  EXPECT_FALSE(std::filesystem::exists(root_ + "/QUILLON.$$$"));

  // A file its owner may not read, where permissions hold (not for root).
  std::filesystem::remove_all(root_ + "/QUILLON.CFG");
  // Root can read files whatever their mode, so the rest is skipped when run as root.
  if (geteuid() == 0) return;
  ASSERT_EQ(platform::dos::WriteWholeFile("QUILLON.CFG", ThreeSetFile()), platform::dos::kOk);
  chmod((root_ + "/QUILLON.CFG").c_str(), 0);
  start = StartConfiguration();
  EXPECT_EQ(start.Found, ConfigStart::Outcome::Unreadable);
  EXPECT_EQ(SaveConfiguration(), platform::dos::kAccessDenied);
  // The mode is restored so the file can be read back and compared.
  chmod((root_ + "/QUILLON.CFG").c_str(), 0600);
  std::string bytes;
  ASSERT_EQ(platform::dos::ReadWholeFile("QUILLON.CFG", bytes), platform::dos::kOk);
  EXPECT_EQ(bytes, ThreeSetFile());
}

TEST_F(ConfigFileTest, ASaveThatFailsSaysSoAndLeavesTheOldFileWhole) {
  ASSERT_EQ(platform::dos::WriteWholeFile("QUILLON.CFG", ThreeSetFile()), platform::dos::kOk);
  ASSERT_EQ(StartConfiguration().Found, ConfigStart::Outcome::Loaded);
  Config.UserId = "NEWUSER";
  // The new file cannot be written beside the old one.
  std::filesystem::create_directory(root_ + "/QUILLON.$$$");
  EXPECT_EQ(SaveConfiguration(), platform::dos::kAccessDenied);
  std::string bytes;
  ASSERT_EQ(platform::dos::ReadWholeFile("QUILLON.CFG", bytes), platform::dos::kOk);
  // The failed save left the old file whole.
  EXPECT_EQ(bytes, ThreeSetFile());
  std::filesystem::remove(root_ + "/QUILLON.$$$");

  // The new file cannot take the old one's place.
  std::filesystem::remove(root_ + "/QUILLON.CFG");
  // With a directory in the place of QUILLON.CFG, the new file cannot replace it. The save fails
  // and no QUILLON.$$$ is left.
  std::filesystem::create_directory(root_ + "/QUILLON.CFG");
  EXPECT_EQ(SaveConfiguration(), platform::dos::kAccessDenied);
  EXPECT_TRUE(std::filesystem::is_directory(root_ + "/QUILLON.CFG"));
  EXPECT_FALSE(std::filesystem::exists(root_ + "/QUILLON.$$$"));
}

}  // namespace
}  // namespace quillon::settings
