// OV Mail on line on the fake platform against the in-process orviad: the Mail pseudo-entry
// current, the mail hooks installed, and what the service keeps of the demo member's mail.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "board/board_state.h"
#include "comm/online_fixture.h"
#include "comm/waits.h"
#include "core/database.h"
#include "editor/editor_state.h"
#include "mail/mail_online.h"
#include "mail/mail_state.h"
#include "mail/message_base.h"
#include "mail/outgoing_items.h"
#include "settings/guildhouse_table.h"
#include "ui/menu_state.h"

namespace quillon::mail {

class MailOnlineTest : public comm::OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    settings::state.CurrentGuildHouse = settings::kMailEntry;
    InitialiseMail();
    board::InitialiseBoard();
    editor::InitialiseEditor();
    InstallMailHooks();
    ui::state.ActivityFlag = [](int flag) {
      return settings::CurrentEntry().ActivityFlags[static_cast<size_t>(flag)];
    };
  }
  void TearDown() override {
    InitialiseMail();
    board::InitialiseBoard();
    OnlineTest::TearDown();
  }

  // The header lines of MAIL.MSG, after checking that its index agrees with it: every entry
  // the start of a line, the last one the file's size.
  std::vector<std::string> MailHeaders() {
    std::string text = FileText("MAIL.MSG");
    std::string index = FileText("MAIL.KEY");
    std::vector<std::string> headers;
    EXPECT_EQ(index.size() % kIndexEntrySize, 0u);
    if (index.size() < kIndexEntrySize) return headers;
    std::vector<int32_t> entries;
    for (size_t at = 0; at + kIndexEntrySize <= index.size(); at += kIndexEntrySize)
      entries.push_back(DecodeIndexEntry(&index[at]));
    EXPECT_EQ(entries.back(), static_cast<int32_t>(text.size()));
    for (size_t k = 0; k + 1 < entries.size(); ++k) {
      auto start = static_cast<size_t>(std::abs(entries[k]));
      auto end = static_cast<size_t>(std::abs(entries[k + 1]));
      EXPECT_EQ(text.substr(end - 2, 2), "\r\n");
      if (entries[k] < 0) headers.push_back(text.substr(start, end - start - 2));
    }
    return headers;
  }
  // How many of the demo member's letters are still unread on the service.
  int64_t UnreadLetters() {
    orviad::Statement query = service->db().Prepare(
        "SELECT COUNT(*) FROM mail_copies WHERE address = 'J.DOE' AND is_read = 0");
    return query.Step() ? query.Int(0) : -1;
  }
  int64_t QueuedFiles() {
    orviad::Statement query =
        service->db().Prepare("SELECT COUNT(*) FROM mail_queue WHERE address = 'J.DOE'");
    return query.Step() ? query.Int(0) : -1;
  }
  std::string AttachedFile() {
    orviad::Statement query =
        service->db().Prepare("SELECT file FROM mail_letters WHERE file_name = 'UARTNOTE.TXT'");
    return query.Step() ? query.Blob(0) : std::string();
  }
  void RenameAttachedFile(const std::string& name) {
    orviad::Statement update = service->db().Prepare(
        "UPDATE mail_letters SET file_name = ? WHERE file_name = 'UARTNOTE.TXT'");
    update.Bind(1, name);
    update.Run();
  }
  // The received file is the attached one, filled up to its last 128-byte block.
  void ExpectReceived(const std::string& name, const std::string& content) {
    std::string received = FileText(name);
    ASSERT_EQ(received.size(), (content.size() + 127) / 128 * 128) << name;
    EXPECT_EQ(received.substr(0, content.size()), content);
  }
};

}  // namespace quillon::mail
