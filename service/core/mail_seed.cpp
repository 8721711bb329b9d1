#include "core/mail_seed.h"

#include <algorithm>
#include <vector>

#include "core/mail_store.h"
#include "core/text.h"
#include "core/world.h"

namespace quillon::orviad {
namespace {

// The mailbox addresses of a field; false with `error` naming the first unknown one.
bool SeedAddresses(Database& db, const SeedRecord& r, const char* field,
                   std::vector<std::string>& addresses, std::string& error) {
  std::string text = Field(r, field);
  std::replace(text.begin(), text.end(), ',', ' ');
  for (const std::string& word : SplitOn(text, ' ', text.size() + 1)) {
    if (word.empty()) continue;
    std::optional<Mailbox> box = FindMailbox(db, word);
    if (!box) {
      error =
          "line " + std::to_string(r.line) + ": [" + r.kind + "] names the unknown address " + word;
      return false;
    }
    addresses.push_back(box->address);
  }
  return true;
}

bool StoreMailbox(Database& db, const SeedRecord& r, std::string& error) {
  if (!Require(r, {"address"}, error)) return false;
  std::string user = Field(r, "user");
  std::string name = Field(r, "name");
  if (!user.empty()) {
    Statement account = db.Prepare("SELECT name FROM users WHERE user_id = ?");
    account.Bind(1, Upper(user));
    if (!account.Step()) {
      error = "line " + std::to_string(r.line) + ": [mailbox] names the unknown user " + user;
      return false;
    }
    name = account.Text(0);
  } else if (!Require(r, {"name"}, error)) {
    return false;
  }
  return AddMailbox(db, Field(r, "address"), user, name);
}

bool StoreLetterRecord(Database& db, const SeedRecord& r, std::string& error) {
  if (!Require(r, {"from", "to", "subject", "date", "text"}, error)) return false;
  LetterDraft draft;
  std::vector<std::string> from;
  if (!SeedAddresses(db, r, "from", from, error) || from.size() != 1 ||
      !SeedAddresses(db, r, "to", draft.to, error) ||
      !SeedAddresses(db, r, "cc", draft.cc, error)) {
    if (error.empty()) error = "line " + std::to_string(r.line) + ": [letter] needs one sender";
    return false;
  }
  draft.sender = from[0];
  draft.subject = Field(r, "subject");
  draft.sent = Field(r, "date");
  draft.time = r.fields.contains("time") ? Field(r, "time") : "09:00";
  draft.body = Field(r, "text");
  draft.fileName = Field(r, "attachment");
  if (!draft.fileName.empty()) {
    SeedRecord file{r.kind, r.line, {{"name", draft.fileName}}};
    if (r.fields.contains("attachment-text")) file.fields["text"] = Field(r, "attachment-text");
    file.fields["bytes"] = Field(r, "attachment-bytes");
    draft.file = SeedFileContent(file);
  }
  std::int64_t item = StoreLetter(db, draft);
  return item != 0 && (!YesNo(r, "read") || MarkLetterRead(db, item));
}

bool StoreCircular(Database& db, const SeedRecord& r, std::string& error) {
  if (!Require(r, {"from", "to", "subject", "every", "text"}, error)) return false;
  Circular circular;
  std::vector<std::string> from;
  if (!SeedAddresses(db, r, "from", from, error) || from.size() != 1 ||
      !SeedAddresses(db, r, "to", circular.to, error) || Number(r, "every") < 1) {
    if (error.empty()) {
      error = "line " + std::to_string(r.line) + ": [circular] needs one sender and every >= 1";
    }
    return false;
  }
  circular.sender = from[0];
  circular.subject = Field(r, "subject");
  circular.every = static_cast<int>(Number(r, "every"));
  circular.body = Field(r, "text");
  return AddCircular(db, circular);
}

}  // namespace

bool IsMailSeedKind(const std::string& kind) {
  return kind == "mailbox" || kind == "letter" || kind == "circular";
}

bool StoreMailSeed(Database& db, const SeedRecord& record, std::string& error) {
  if (record.kind == "mailbox") return StoreMailbox(db, record, error);
  if (record.kind == "letter") return StoreLetterRecord(db, record, error);
  return StoreCircular(db, record, error);
}

}  // namespace quillon::orviad
