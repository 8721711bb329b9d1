// A run with nobody at the screen, from cron or a systemd timer: the main program carries out one
// automatic pass or one user script and ends. No screen is drawn; what the on-line window shows
// is appended to QUILLON.LOG in the work directory, a summary goes to standard output (after a
// pass, a line for the mail and one per GuildHouse, frame/pass_summary.h), and the exit status
// tells how it went.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillon::frame {

inline constexpr const char* kRunLog = "QUILLON.LOG";
// One run's text in the log stops at this size, with a note, before its summary: a script that
// loops without end must not fill the disk.
inline constexpr int64_t kRunLogLimit = 16 * 1024 * 1024;
inline constexpr const char* kRunLogFull =
    "[The rest of this run's text is left out of the log: it passed 16 MB.]";

// Exit statuses of the program.
inline constexpr int kRunDone = 0;            // done, and the call (if any) logged off
inline constexpr int kRunBadUse = 1;          // the command line could not be understood
inline constexpr int kRunNoConnection = 2;    // the service could not be reached
inline constexpr int kRunLogOnFailed = 3;     // the service did not accept the log-on
inline constexpr int kRunFailed = 4;          // aborted, or a step or the script failed
inline constexpr int kRunDirectoryInUse = 5;  // another run works in the same directory

// Connection attempts an unattended run makes before it gives up (nobody can press Esc).
inline constexpr int kUnattendedConnectAttempts = 5;

struct RunOptions {
  bool headless = false;
  int pass = 0;     // 1 or 2; 0: none
  char script = 0;  // "3" to "9"; 0: none
};

// Takes the run's options ("--pass N", "--script N", "--headless", also written "--pass=N")
// out of the arguments, leaving the program's switches. False, with the error, on a bad use.
bool TakeRunOptions(std::vector<std::string>& arguments, RunOptions& options, std::string& error);

// Appends the run's transcript to the log from now on, under a heading naming the run.
void StartRunLog(const RunOptions& options);
// Writes the summary to the log and stops it.
void EndRunLog(const std::string& summary);

// After the program has started: carries out the pass or the script, ends a call left up
// (logged off, or hung up when that fails; the billing record is written either way), and
// returns the exit status with the summary for standard output. A pass that found nothing to
// send or fetch made no call, and is done.
int RunUnattended(const RunOptions& options, std::string& summary);

}  // namespace quillon::frame
