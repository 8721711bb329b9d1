// The off-line reader on a fake platform: GuildHouse 1 "PCPROG" current, the mail subsystem
// fresh, its bases written from lines in a directory of their own.
#pragma once

#include <string>
#include <vector>

#include "board/board_state.h"
#include "board/topic_list.h"
#include "mail/mail_state.h"
#include "mail/offline_reader.h"
#include "mail/reader_bases.h"
#include "platform/dos_files.h"
#include "platform/keys.h"
#include "settings/config_record.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"
#include "support/temp_drive.h"
#include "ui/colours.h"
#include "ui/ui_fixture.h"

namespace quillon::mail {

class OfflineReaderTest : public ui::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    settings::Config = settings::ConfigRecord{};
    settings::SetGuildHouseDefaults(settings::GuildHouses);
    settings::GuildHouses.GuildHouseCount = 1;
    settings::GuildHouseEntry& entry = settings::GuildHouses.Entry(1);
    entry.WorkFileBase = "PCPROG";
    entry.Page = "615";
    entry.Name = "PC Programmers";
    entry.InputArchive = "INPUT.TXT";
    entry.OutputArchive = "OUTPUT.TXT";
    settings::state = settings::State{};
    settings::state.CurrentGuildHouse = 1;
    InitialiseMail();
    // No topic list of an earlier test stays loaded.
    board::InitialiseBoard();
  }
  void TearDown() override {
    InitialiseMail();
    UiTest::TearDown();
  }

  settings::GuildHouseEntry& Entry(int index = 1) { return settings::GuildHouses.Entry(index); }
  void WriteBase(const std::string& stem, const char* messageExt, const char* indexExt,
                 const std::vector<BaseLine>& lines) {
    ExpectedBase files = Expected(lines);
    ASSERT_EQ(platform::dos::WriteWholeFile(stem + messageExt, files.message), platform::dos::kOk);
    ASSERT_EQ(platform::dos::WriteWholeFile(stem + indexExt, files.index), platform::dos::kOk);
  }
  // The board's base with its topic list loaded, as the Bulletin Board menu loads it.
  void WriteBoard(const std::vector<BaseLine>& lines = kBoardBase) {
    WriteBase("PCPROG", ".MSG", ".KEY", lines);
    board::CategoryNameTable names;
    names[2] = "Telescopes and Equipment";
    names[3] = "Star Parties";
    ASSERT_EQ(board::WriteTopicListFile(
                  board::kTopicListTempFile, "PCPROG.TOP", names,
                  {{"Collimating a Newtonian", 2, 1, 0, board::kNoUsualMark},
                   {"Autumn star party at Hollins Farm", 3, 12, 0, board::kNoUsualMark}}),
              platform::dos::kOk);
    ASSERT_TRUE(board::LoadTopicList());
  }
  void WriteMail(const std::vector<BaseLine>& lines = kMailBase) {
    settings::state.CurrentGuildHouse = settings::kMailEntry;
    WriteBase("MAIL", ".MSG", ".KEY", lines);
  }
  void WriteLibrary(const std::vector<BaseLine>& lines = kLibraryBase) {
    WriteBase("PCPROG", ".BRO", ".BKY", lines);
  }
  std::string FileText(const std::string& name) {
    std::string bytes;
    platform::dos::ReadWholeFile(name, bytes);
    return bytes;
  }

  void Key(const std::string& keys) { fake.TypeText(keys); }
  void Scan(uint8_t code) { fake.PressScan(code); }
  void Esc() { fake.TypeText("\x1b"); }
  // Window row r (1..17 on 25 rows) without trailing blanks.
  std::string WindowRow(int r) {
    std::string text = Row(3 + r);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  // The right end of row 3: the message counter.
  std::string Counter() {
    std::string row = Row(3);
    return row.substr(row.rfind('('));
  }
  bool ContinuedAtTop() { return Text(3, 1, 8) == "(cont'd)"; }
  bool ContinuedBelow() { return Text(21, 1, 8) == "(cont'd)"; }

  quillon::testing::TempDrive drive{fake, "quillon-offline-reader"};
};

}  // namespace quillon::mail
