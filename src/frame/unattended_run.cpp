/*
 * Runs a pass or a script without a user. It takes --headless, --pass N and --script N out of the
 * argument list, writes a transcript of the run to a size-limited log file, and runs the job once.
 * RunUnattended then turns what the session recorded into an exit status and a summary.
 * StartRunLog installs WriteLogLine as the transcript sink and EndRunLog removes it, so transcript
 * lines reach the file only between those two calls.
 */
#include "frame/unattended_run.h"

#include <cstdio>
#include <memory>

#include "comm/leave_call.h"
#include "comm/run_bound.h"
#include "comm/session_state.h"
#include "frame/automatic_pass.h"
#include "frame/pass_summary.h"
#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "platform/platform.h"
#include "script/interpreter.h"
#include "script/script_state.h"
#include "settings/size_limits.h"
#include "ui/transcript.h"

namespace quillon::frame {

namespace {

// The value of an option, given as "--name N" or "--name=N"; false when it has none.
bool OptionValue(std::vector<std::string>& arguments, size_t& i, const std::string& name,
                 std::string& value) {
  // "--pass=2" yields "2" directly, while "--pass 2" takes the next argument and erases it,
  // leaving the caller to erase the option itself. "--pass" as the last argument has no value.
  const std::string& argument = arguments[i];
  if (argument.starts_with(name + "=")) {
    value = argument.substr(name.size() + 1);
    return true;
  }
  if (argument != name || i + 1 >= arguments.size()) return false;
  value = arguments[i + 1];
  arguments.erase(arguments.begin() + static_cast<long>(i) + 1);
  return true;
}

// Matches the option alone or followed by "=", so "--passes" is not taken for "--pass".
bool IsOption(const std::string& argument, const std::string& name) {
  return argument == name || argument.starts_with(name + "=");
}

std::string RunName(const RunOptions& options) {
  if (options.pass != 0) return "Automatic pass " + std::to_string(options.pass);
  std::string name = "User script " + std::string(1, options.script);
  // Script '5' looks up ScriptNames[5]; an empty title leaves the name as "User script 5".
  const std::string& title = script::state.ScriptNames[options.script - '0'];
  return title.empty() ? name : name + " (" + title + ")";
}

std::string TimeStamp() {
  platform::DosDateTime t = platform::Current().LocalTime();
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

// The log file, open while the run writes to it. Each line is written as it is complete, so
// that a run that ends abruptly leaves everything before it in the log.
std::unique_ptr<platform::dos::DosFile> runLog;
int64_t runLogBytes = 0;

void WriteLogLine(const std::string& line) {
  // Nothing is written when no log is open or once the limit has been reached.
  if (!runLog || runLogBytes >= kRunLogLimit) return;
  // Lines are held in code page 437 and converted to UTF-8 for the file.
  std::string text = platform::Cp437ToUtf8(line) + "\n";
  runLogBytes += static_cast<int64_t>(text.size());
  // The line that would pass the limit is replaced by the kRunLogFull note, and the count is
  // pinned at the limit, so every later line is dropped.
  if (runLogBytes > kRunLogLimit) {
    text = std::string(kRunLogFull) + "\n";
    runLogBytes = kRunLogLimit;
  }
  runLog->Write(text.data(), text.size());
}

}  // namespace

bool TakeRunOptions(std::vector<std::string>& arguments, RunOptions& options, std::string& error) {
  // i moves on only past arguments that are not these options; a recognised option is erased,
  // which brings the next argument to position i.
  for (size_t i = 0; i < arguments.size();) {
    const std::string& argument = arguments[i];
    std::string value;
    if (argument == "--headless") {
      options.headless = true;
    } else if (IsOption(argument, "--pass")) {
      if (!OptionValue(arguments, i, "--pass", value) || (value != "1" && value != "2")) {
        error = "--pass needs the pass number, 1 or 2";
        return false;
      }
      // value is "1" or "2" here, so the pass is 1 or 2.
      options.pass = value[0] - '0';
    } else if (IsOption(argument, "--script")) {
      if (!OptionValue(arguments, i, "--script", value) || value.size() != 1 || value[0] < '3' ||
          value[0] > '9') {
        error = "--script needs the script number, 3 to 9";
        return false;
      }
      // The script is kept as its digit character, '3' to '9'.
      options.script = value[0];
    } else {
      ++i;
      continue;
    }
    arguments.erase(arguments.begin() + static_cast<long>(i));
  }
  // Checked after the loop, so the order of the options on the command line does not matter.
  if (options.pass != 0 && options.script != 0) {
    error = "give either --pass or --script, not both";
    return false;
  }
  return true;
}

void StartRunLog(const RunOptions& options) {
  runLog = std::make_unique<platform::dos::DosFile>();
  // A log that cannot be opened leaves runLog empty; the run goes on, and WriteLogLine writes
  // nothing.
  if (platform::dos::OpenForAppend(*runLog, kRunLog) != platform::dos::kOk) runLog.reset();
  runLogBytes = 0;
  ui::SetTranscript(WriteLogLine);
  std::string what = options.pass != 0 ? "pass " + std::to_string(options.pass)
                                       : "script " + std::string(1, options.script);
  ui::TranscriptLine("--- Quillon, " + what + ", " + TimeStamp());
}

void EndRunLog(const std::string& summary) {
  ui::TranscriptLine("");
  runLogBytes = 0;  // the summary goes in however much the run wrote
  // Trailing newlines are trimmed, because each transcript line is given its own.
  if (!summary.empty()) ui::TranscriptLine(summary.substr(0, summary.find_last_not_of('\n') + 1));
  ui::SetTranscript(nullptr);
  if (runLog) runLog->Close();
  runLog.reset();
}

int RunUnattended(const RunOptions& options, std::string& summary) {
  comm::session.ConnectAttemptLimit = kUnattendedConnectAttempts;
  // The run is bounded by the megabyte limit that LimitMegabytes returns.
  comm::SetRunBound(
      settings::LimitMegabytes(settings::kRunLimitVariable, settings::kDefaultRunMegabytes));
  // Snapshots, so only the calls and failed steps of this run are counted.
  const int callsBefore = comm::session.LogOnCount;
  const int failedBefore = comm::session.FailedSteps;
  bool ran = true;
  if (options.pass == 1) {
    RunAutomaticPassOne();
  } else if (options.pass == 2) {
    RunAutomaticPassTwo();
  } else {
    script::state.ScriptResult = 0;
    // A false return is reported as a script that the script file does not have.
    ran = script::RunUserScript(options.script);
    if (!ran) {
      ui::TranscriptLine("There is no script " + std::string(1, options.script) +
                         " in the script file.");
    }
  }
  // A step that failed left work for the next call: the run was not done.
  const bool failed = !ran || comm::session.Aborted || comm::session.FailedSteps != failedBefore ||
                      (options.script != 0 && script::state.ScriptStopped);
  const comm::LogOnFailure failure = comm::session.LastLogOnFailure;
  // A call was made when the log-on count rose during the run.
  const bool called = comm::session.LogOnCount > callsBefore;
  // Nobody is there to finish by hand: a call left up is logged off, or hung up.
  const bool loggedOff = comm::EndCallAtExit();

  int status = kRunDone;
  std::string outcome =
      called ? "done, logged off" : (options.pass != 0 ? "done, no call was needed" : "done");
  // A log-on failure decides the outcome before any other failure, and a failed log-off counts
  // only when nothing else went wrong. For example, a pass that called, finished every step and
  // logged off keeps kRunDone with "done, logged off".
  if (failure == comm::LogOnFailure::kNoConnection) {
    status = kRunNoConnection;
    outcome = "could not connect";
  } else if (failure == comm::LogOnFailure::kRefused) {
    status = kRunLogOnFailed;
    outcome = "could not log on";
  } else if (failure == comm::LogOnFailure::kWorkDirectory) {
    status = kRunFailed;
    outcome = "failed, no call made: the work directory cannot be written";
  } else if (failed) {
    status = kRunFailed;
    outcome = called ? (loggedOff ? "failed, logged off" : "failed, hung up") : "failed";
  } else if (!loggedOff) {
    status = kRunFailed;
    outcome = "done, but the log-off failed: hung up";
  }
  summary.clear();
  if (options.pass != 0) {
    // A pass puts its lines per entry first; a script has none.
    for (const std::string& line : LastPassSummary()) summary += line + "\n";
  }
  // The last line names the run and its outcome and points to kRunLog, for example "User script 5:
  // failed, hung up".
  summary += RunName(options) + ": " + outcome + " (see " + kRunLog + ")\n";
  return status;
}

}  // namespace quillon::frame
