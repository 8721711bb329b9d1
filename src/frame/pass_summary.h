// What an automatic pass did, counted as it goes from figures the program keeps anyway: for the
// mail and for each GuildHouse the messages stored, the outgoing items that went out and the
// files downloaded. A run from the command line prints one line for each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillon::frame {

class PassSummary {
 public:
  // The pass goes over the mail and `guildHouses` GuildHouses.
  explicit PassSummary(int guildHouses);

  // Around work for the current entry (the Mail pseudo-entry or a GuildHouse); the counts of
  // every stretch of work for the same entry add up.
  void Begin();
  void End();
  // Messages stored, and steps that failed, while the log-off read the waiting mail.
  void BeginMailReading();
  void EndMailReading();

  // "OV Mail: 1 letter sent, 2 letters received", then one line per GuildHouse: "PC
  // Programmers: 83 new messages, 2 items sent, 1 file downloaded", "not reached" for one the
  // pass never came to after an abort; ", 1 step failed" after one whose steps failed, and
  // ", aborted" after the one it ended in.
  std::vector<std::string> Lines() const;

 private:
  struct Counts {
    bool reached = false;
    int64_t messages = 0;
    int items = 0;
    int64_t files = 0;
    int failed = 0;
  };
  // What ends the line of the entry: the steps that failed, the abort.
  std::string Ending(int entry) const;

  std::vector<Counts> counts_;  // index 0: the mail
  int entry_ = 0;
  int64_t messagesBefore_ = 0;
  int itemsBefore_ = 0;
  int64_t filesBefore_ = 0;
  int failedBefore_ = 0;
  int abortedIn_ = -1;
};

// The lines of the last pass of the run (empty before the first).
const std::vector<std::string>& LastPassSummary();
void KeepPassSummary(const PassSummary& summary);

}  // namespace quillon::frame
