// One call to the service: the whole conversation from the connection to the hang-up.
//
// The call knows no sockets and no clocks. Whoever carries the line (the TCP listener, the
// standard input/output mode, or a test on a virtual clock) drives it like this:
//
//   auto call = service.Answer(now, options);
//   loop:
//     call->Receive(bytesFromLine, now);       // whenever bytes arrive
//     call->Advance(now);                      // whenever time passes (time-outs)
//     call->TakeOutput(now, out);              // appends the bytes due by `now`; send them
//     if (call->HungUp()) drop the line;       // the service hung up, everything was taken
//     sleep until call->NextWakeTime() or until bytes arrive
//
// Times are seconds on the caller's clock (any origin, never going backwards). Output is
// given with the time each byte is due: paced at CallOptions::bytesPerSecond and delayed by
// CallOptions::answerDelay, so pacing and "answer slowly" follow the caller's clock.
//
// The conversation: after the connection the service waits for "H" (the caller sends three);
// it then asks for the log-on line with a prompt containing "U#". A log-on line is the user
// number, ",", the password and optionally ",", a page, then CR. A wrong user number or
// password gives the prompt again; five wrong ones end the call. A good one prints a greeting
// containing "Orvia" and goes straight to the page (the main menu, page 1, when none is
// given). At a page prompt ("P " + page + "?") the commands are: "M" + page (with an optional
// ";" and choice) to move, a choice number, the page's own commands, "HELP", "N name text"
// (a notice reply), and "BYE" (or "OFF", "/BYE"), which prints a line containing "OFF" and
// hangs up. An unknown command gets two lines, the first beginning "Unrec", before the prompt;
// a bad choice likewise with "Choice no".
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/call_options.h"
#include "core/dialogue.h"

namespace quillon::orviad {

class Database;
class Service;

class Call {
 public:
  Call(Service& service, double now, CallOptions options);
  ~Call();
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  // ---- The line side ----

  // Bytes received from the caller at time `now`.
  void Receive(std::string_view bytes, double now);
  // Time has passed up to `now`: runs the time-outs that are due.
  void Advance(double now);
  // When the next byte of output is due; kNever when nothing is queued (or XOFF holds it).
  double NextOutputTime() const;
  // The earliest of NextOutputTime and the next time-out: when to call Advance/TakeOutput.
  double NextWakeTime() const;
  // Appends to `out` every byte due by `now`, in order.
  void TakeOutput(double now, std::string& out);
  // True when the service has hung up and all of its output has been taken.
  bool HungUp() const;

  // ---- The service side (pages, modules, dialogues) ----

  double Now() const { return now_; }
  Service& service() { return service_; }
  Database& db();
  const CallOptions& options() const { return options_; }
  // The user number of the logged-on member (upper case); empty before log-on.
  const std::string& user() const { return user_; }

  // Queues text for the caller ("\n" is sent as CR LF).
  void Say(std::string_view text);
  // Queues bytes exactly as given (protocol bytes, file blocks).
  void SendRaw(std::string_view bytes);
  // When everything queued so far will have been sent.
  double OutputDoneTime() const;

  // Moves to a page: `ref` is a page number with an optional ";" and choice. Prints the
  // page's welcome text; false (with a message) when there is no such page.
  bool GoTo(const std::string& ref);
  // Makes `page` the current page and prints its welcome text: a page reached otherwise than
  // by its number, such as a GuildHouse's board.
  void Enter(std::unique_ptr<Page> page);
  // The time of day stamped on what the call stores, "HH:MM": the time the call was answered
  // (CallOptions::answeredMinute) moved on by the call's own clock.
  std::string TimeOfDay() const;
  // The rejections of a command, each two lines before the prompt.
  void Reject();
  void RejectChoice();

  // Puts a dialogue on top; it starts once the current input has been handled.
  void Push(std::unique_ptr<Dialogue> dialogue);
  // Ends `dialogue` (the caller's own `this` is fine): the one below gets the line back.
  void Finish(Dialogue* dialogue);

  // Bytes queued for the caller and not yet taken.
  std::size_t QueuedOutput() const { return output_.size(); }

  // The member signs off ("BYE"): the closing lines with "OFF", then the line is dropped.
  void SignOff();

  // Drops the carrier at once when CallOptions::dropAt names `point`; true when it did.
  bool DropAt(const char* point);
  // Hangs up now, discarding output not yet sent.
  void HangUpNow();
  // Hangs up once the queued output has been sent.
  void HangUpAfterOutput();

 private:
  enum class Stage { kWaitingForH, kLoggingOn, kOnline, kGone };
  struct Out {
    double due;
    char byte;
  };
  struct Entry {
    std::unique_ptr<Dialogue> dialogue;
    bool started = false;
    bool finished = false;
  };

  void Enqueue(std::string_view bytes, double delay);
  // The service never echoes what it receives (the caller shows its own typing); it starts
  // each answer on a fresh line when a line or a break arrives.
  void StartAnswerLine();
  void TakeLineByte(char c);
  void LineComplete(const std::string& line);
  void LogOnLine(const std::string& line);
  void PageCommand(const std::string& line);
  void ShowPagePrompt();
  void ShowUserPrompt();
  void Settle();
  // After a page's command: starts the dialogues it pushed (Settle shows the prompt once they
  // are done, also when they end at once), or shows the page prompt when it pushed none.
  void SettleAfterPage();
  Dialogue* Top();
  void Greet();

  Service& service_;
  CallOptions options_;
  double now_;
  double answeredAt_;
  double lastReceived_;
  Stage stage_ = Stage::kWaitingForH;
  double userPromptAt_ = kNever;
  int failedLogOns_ = 0;
  std::string user_;
  std::unique_ptr<Page> page_;
  // Pages left by GoTo while one of their own methods may still be running; freed with the
  // next line.
  std::vector<std::unique_ptr<Page>> retired_;
  std::vector<Entry> dialogues_;
  std::string line_;
  bool inReply_ = false;
  bool rejectedOnce_ = false;
  bool noticeDelivered_ = false;

  std::deque<Out> output_;
  double lastDue_;
  bool held_ = false;  // XOFF received
  double heldAt_ = 0;
  std::mt19937 noise_;
  std::uniform_real_distribution<double> chance_{0.0, 1.0};
};

}  // namespace quillon::orviad
