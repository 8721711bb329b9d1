// OV Mail at page 200. The page's menu: 1 reads the new letters (core/mail_listing.h), 9 the
// mail command prompt "Command?", 11 a letter with a file (core/mail_file_letter.h), 12 the
// file queue (core/mail_file_queue.h). At the mail command prompt: ENTER, REPLY n, FORWARD n
// address (core/mail_compose.h), LIST and READ (the new letters), EXI (back to page 200).
// READ also lists the new letters at every other page.
//
// Every account has an OV Mail address; the mail's tables and seed records ([mailbox],
// [letter], [circular]) are this module's (core/mail_store.h, core/mail_seed.h). The log-on
// announces unread letters with LettersWaitingAtLogOn.
#pragma once

#include "core/dialogue.h"

namespace quillon::orviad {

class MailPages : public Module {
 public:
  bool CreateSchema(Database& db) override;
  std::unique_ptr<Page> Open(Call& call, const std::string& number) override;
  bool PageCommand(Call& call, const std::string& line) override;

  bool OwnsSeedKind(const std::string& kind) const override;
  bool StoreSeed(Database& db, const SeedRecord& record, std::string& error) override;
  bool FinishSeed(Database& db, std::string& error) override;
};

}  // namespace quillon::orviad
