/*
 * Counts what an automatic pass did for each entry by taking snapshots of running program counters
 * in Begin and adding the differences in End, so the pass code never reports to it directly.
 * counts_ has slot 0 for the mail and one slot per GuildHouse, indexed by CurrentGuildHouse as it
 * stands when Begin is called. Lines turns the counts into text, and KeepPassSummary stores that
 * text for LastPassSummary.
 */
#include "frame/pass_summary.h"

#include "comm/session_state.h"
#include "mail/mail_state.h"
#include "mail/outgoing_file.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"
#include "ui/text_utils.h"

namespace quillon::frame {
namespace {

// Empty until KeepPassSummary is first called.
std::vector<std::string> lastSummary;

// The active items of the current entry's outgoing-items file.
int ActiveItems() {
  mail::OutgoingChain chain;
  // An outgoing-items file that cannot be loaded counts as having no active items.
  if (mail::LoadOutgoingChain(mail::OutgoingItemsFile(), chain) != 0) return 0;
  int active = 0;
  for (const mail::ChainItem& item : chain.items) active += item.record.active ? 1 : 0;
  return active;
}

int64_t FilesDownloaded() {
  return static_cast<int64_t>(settings::state.DownloadedFiles.Size());
}

}  // namespace

// One slot more than the GuildHouse count: with 4 GuildHouses the slots are 0 to 4.
PassSummary::PassSummary(int guildHouses) : counts_(static_cast<size_t>(guildHouses) + 1) {}

void PassSummary::Begin() {
  // The entry is fixed here, so End credits this entry even if CurrentGuildHouse changes in
  // between.
  entry_ = settings::state.CurrentGuildHouse;
  messagesBefore_ = mail::state.MessagesStored;
  itemsBefore_ = ActiveItems();
  filesBefore_ = FilesDownloaded();
  failedBefore_ = comm::session.FailedSteps;
}

void PassSummary::End() {
  // An entry outside the table is not counted at all.
  if (entry_ < 0 || static_cast<size_t>(entry_) >= counts_.size()) return;
  Counts& counts = counts_[static_cast<size_t>(entry_)];
  counts.reached = true;
  // With 120 messages stored at Begin and 203 at End, 83 are added to this entry.
  counts.messages += mail::state.MessagesStored - messagesBefore_;
  // Items only ever go out: fewer active ones means that many were confirmed.
  counts.items += std::max(0, itemsBefore_ - ActiveItems());
  counts.files += FilesDownloaded() - filesBefore_;
  counts.failed += comm::session.FailedSteps - failedBefore_;
  // Only the first entry whose work ended aborted is kept, so ", aborted" appears on a single
  // line.
  if (comm::session.Aborted && abortedIn_ < 0) abortedIn_ = entry_;
}

void PassSummary::BeginMailReading() {
  messagesBefore_ = mail::state.MessagesStored;
  failedBefore_ = comm::session.FailedSteps;
}

void PassSummary::EndMailReading() {
  // The log-off reading is credited to the mail slot without marking it reached; the mail line is
  // printed either way.
  counts_[0].messages += mail::state.MessagesStored - messagesBefore_;
  counts_[0].failed += comm::session.FailedSteps - failedBefore_;
}

std::string PassSummary::Ending(int entry) const {
  const int failed = counts_[static_cast<size_t>(entry)].failed;
  // One failed step in the entry the pass was aborted in gives ", 1 step failed, aborted"; with
  // neither, the ending is empty.
  std::string ending = failed > 0 ? ", " + ui::Counted(failed, "step", "steps") + " failed" : "";
  return abortedIn_ == entry ? ending + ", aborted" : ending;
}

std::vector<std::string> PassSummary::Lines() const {
  std::vector<std::string> lines;
  const Counts& mail = counts_[0];
  lines.push_back("OV Mail: " + ui::Counted(mail.items, "letter", "letters") + " sent, " +
                  ui::Counted(mail.messages, "letter", "letters") + " received" + Ending(0));
  for (size_t i = 1; i < counts_.size(); ++i) {
    // Slot i matches GuildHouse entry i, the same number CurrentGuildHouse held when Begin ran.
    const settings::GuildHouseEntry& entry = settings::GuildHouses.Entry(static_cast<int>(i));
    std::string line = settings::EntryName(entry) + ": ";
    const Counts& counts = counts_[i];
    if (!counts.reached) {
      lines.push_back(line + "not reached");
      continue;
    }
    line += ui::Counted(counts.messages, "new message", "new messages") + ", " +
            ui::Counted(counts.items, "item", "items") + " sent, " +
            ui::Counted(counts.files, "file", "files") + " downloaded" + Ending(static_cast<int>(i));
    lines.push_back(line);
  }
  return lines;
}

const std::vector<std::string>& LastPassSummary() {
  return lastSummary;
}

void KeepPassSummary(const PassSummary& summary) {
  lastSummary = summary.Lines();
}

}  // namespace quillon::frame
