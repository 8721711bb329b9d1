/*
 * Runs one caller's session on a simulated line. Receive takes the caller's bytes, Advance moves
 * time on for timers, and outgoing bytes wait in output_ with due times until TakeOutput hands
 * them out. The call goes from waiting for "H" characters to logging on, online and gone. Once
 * online, a line goes to the topmost unfinished Dialogue if there is one, else to the current Page
 * and then to the service. Settle removes finished dialogues and starts or resumes the new top.
 * NextWakeTime and NextOutputTime tell when Advance and TakeOutput have work.
 */
#include "core/call.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/mail_store.h"
#include "core/service.h"
#include "core/text.h"
#include "core/world.h"

namespace quillon::orviad {
namespace {

constexpr char kXon = 0x11;
constexpr char kXoff = 0x13;
constexpr char kBreak = 0x03;
// Printable bytes beyond this many in one line are dropped.
constexpr std::size_t kMaxLine = 255;
// The fifth failed log-on ends the call.
constexpr int kMaxFailedLogOns = 5;
// The service asks for the log-on once the "H" characters have stopped for this long.
constexpr double kQuietAfterH = 0.3;

}  // namespace

Call::Call(Service& service, double now, CallOptions options)
    : service_(service),
      options_(std::move(options)),
      now_(now),
      answeredAt_(now),
      lastReceived_(now),
      lastDue_(now),
      noise_(options_.noiseSeed) {}

Call::~Call() = default;

Database& Call::db() {
  return service_.db();
}

// ---- The line side ----

void Call::Receive(std::string_view bytes, double now) {
  // now_ never goes backwards, and every received byte restarts the idle timer.
  now_ = std::max(now_, now);
  lastReceived_ = now_;
  for (char c : bytes) {
    if (stage_ == Stage::kGone) return;
    if (stage_ == Stage::kWaitingForH) {
      // Each H, h or CR, and any byte at all once the prompt time is set, pushes the prompt 0.3 s
      // later. H at 1.0 and H at 1.2 bring the prompt at 1.5 or later.
      if (c == 'H' || c == 'h' || c == '\r' || userPromptAt_ != kNever) {
        userPromptAt_ = now_ + kQuietAfterH;
      }
      continue;
    }
    Dialogue* top = Top();
    // A binary dialogue gets each byte raw, without line editing or XON/XOFF handling.
    if (top != nullptr && top->Binary()) {
      top->Bytes(*this, std::string_view(&c, 1));
      Settle();
      continue;
    }
    TakeLineByte(c);
  }
}

void Call::Advance(double now) {
  now_ = std::max(now_, now);
  if (stage_ == Stage::kGone) return;
  if (now_ >= userPromptAt_) {
    // Resetting to kNever makes the prompt appear once. inReply_ makes Say apply the answer delay
    // to it.
    userPromptAt_ = kNever;
    stage_ = Stage::kLoggingOn;
    inReply_ = true;
    ShowUserPrompt();
    inReply_ = false;
  }
  // Idleness counts from the last received byte in every stage. Hanging up after output lets this
  // farewell still go out.
  if (now_ - lastReceived_ >= options_.idleTimeout) {
    Say("\nNo activity for too long; the call is ended.\n");
    HangUpAfterOutput();
    return;
  }
  Dialogue* top = Top();
  // Only the top dialogue's timer is checked; lower dialogues wait until they are on top again.
  if (top != nullptr && top->NextTimer() <= now_) {
    top->Advance(*this);
    Settle();
  }
}

double Call::NextOutputTime() const {
  // While held by XOFF nothing is due.
  if (held_ || output_.empty()) return kNever;
  return output_.front().due;
}

double Call::NextWakeTime() const {
  double wake = NextOutputTime();
  // Once the call is gone, only the queued output still needs a wake-up.
  if (stage_ == Stage::kGone) return wake;
  wake = std::min({wake, userPromptAt_, lastReceived_ + options_.idleTimeout});
  if (!dialogues_.empty()) wake = std::min(wake, dialogues_.back().dialogue->NextTimer());
  return wake;
}

void Call::TakeOutput(double now, std::string& out) {
  // Due times never decrease along the queue, so stopping at the first byte not yet due is enough.
  while (!held_ && !output_.empty() && output_.front().due <= now) {
    out.push_back(output_.front().byte);
    output_.pop_front();
  }
}

bool Call::HungUp() const {
  // The call counts as hung up only once its output has drained, so HangUpAfterOutput lets the
  // last text go out.
  return stage_ == Stage::kGone && output_.empty();
}

// ---- Output ----

void Call::Enqueue(std::string_view bytes, double delay) {
  if (stage_ == Stage::kGone) return;  // nothing more goes out once the service hung up
  // Starting from the later of the last due time and now + delay keeps new output from overtaking
  // queued output. At 30 bytes per second, "AB" sent at 10 with an empty queue is due at about
  // 10.033 and 10.067.
  double t = std::max(lastDue_, now_ + delay);
  for (char c : bytes) {
    // When chance_ draws below noiseRate, the byte is replaced by a value taken from noise_.
    if (options_.noiseRate > 0 && chance_(noise_) < options_.noiseRate) {
      c = static_cast<char>(noise_() & 0xFF);
    }
    if (options_.bytesPerSecond > 0) t += 1.0 / options_.bytesPerSecond;
    output_.push_back(Out{t, c});
  }
  lastDue_ = t;
}

void Call::Say(std::string_view text) {
  std::string converted;
  converted.reserve(text.size() + 8);
  for (char c : text) {
    // Each newline goes out as CR LF. Only text sent while replying to a line waits the answer
    // delay.
    if (c == '\n') converted.push_back('\r');
    converted.push_back(c);
  }
  Enqueue(converted, inReply_ ? options_.answerDelay : 0);
}

void Call::SendRaw(std::string_view bytes) {
  Enqueue(bytes, 0);
}

void Call::StartAnswerLine() {
  Enqueue("\r\n", 0);
}

double Call::OutputDoneTime() const {
  return std::max(lastDue_, now_);
}

void Call::HangUpNow() {
  // Dropping the queue makes HungUp true at once.
  output_.clear();
  stage_ = Stage::kGone;
}

void Call::HangUpAfterOutput() {
  stage_ = Stage::kGone;
}

bool Call::DropAt(const char* point) {
  // When options_.dropAt names this point, the call hangs up at once; callers return as soon as
  // this gives true.
  if (options_.dropAt != point) return false;
  HangUpNow();
  return true;
}

// ---- Line input ----

void Call::TakeLineByte(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (c == kXoff) {
    // The hold start is recorded only at the first XOFF, so repeated XOFFs don't shorten the
    // shift.
    if (!held_) heldAt_ = now_;
    held_ = true;
  } else if (c == kXon) {
    if (held_) {
      // XON moves every queued byte, and lastDue_, later by the length of the hold. Held at 5 and
      // released at 8, each byte goes out 3 s later than planned.
      double delta = now_ - heldAt_;
      for (Out& out : output_) out.due += delta;
      lastDue_ += delta;
      held_ = false;
    }
  } else if (c == kBreak) {
    // Break throws the partial line away from the editor and passes it to an online top dialogue.
    // Without one, only the line start is sent.
    std::string partial;
    partial.swap(line_);
    StartAnswerLine();
    if (Dialogue* top = Top(); top != nullptr && stage_ == Stage::kOnline) {
      inReply_ = true;
      top->Break(*this, partial);
      Settle();
      inReply_ = false;
    }
  } else if (c == '\r') {
    StartAnswerLine();
    std::string line;
    line.swap(line_);
    inReply_ = true;
    LineComplete(line);
    inReply_ = false;
  } else if (c == 0x08 || c == 0x7F) {
    if (!line_.empty()) line_.pop_back();
  } else if (u >= 0x20 && line_.size() < kMaxLine) {
    line_.push_back(c);
  }
}

void Call::LineComplete(const std::string& line) {
  // Pages replaced by Enter are kept in retired_ until here, so a page that moves the call
  // elsewhere from inside one of its own methods isn't destroyed while that method runs. Lines in
  // other stages are ignored.
  retired_.clear();
  if (stage_ == Stage::kLoggingOn) {
    LogOnLine(line);
  } else if (stage_ == Stage::kOnline) {
    if (Dialogue* top = Top()) {
      top->Line(*this, line);
      Settle();
    } else {
      PageCommand(line);
    }
  }
}

// ---- Log-on ----

void Call::ShowUserPrompt() {
  Say("\nUser ID (U#),password: ");
}

void Call::LogOnLine(const std::string& line) {
  if (DropAt(drop::kLogOn)) return;
  // The line is "user,password,page", with the page optional. "ab12,secret,20;3" logs on AB12 and
  // opens page 20 with choice 3. A page that can't be opened falls back to page "1".
  std::vector<std::string> parts = SplitOn(line, ',', 3);
  std::string userId = parts.empty() ? std::string() : Trim(parts[0]);
  bool good = parts.size() >= 2 && !userId.empty() && CheckAccount(db(), userId, parts[1]);
  if (!good) {
    if (++failedLogOns_ >= kMaxFailedLogOns) {
      Say("\nToo many failed attempts.  Goodbye.\n");
      HangUpAfterOutput();
      return;
    }
    Say("\nAccess denied.\n");
    ShowUserPrompt();
    return;
  }
  user_ = Upper(userId);
  stage_ = Stage::kOnline;
  Greet();
  if (DropAt(drop::kGreeting)) return;
  std::string page = parts.size() >= 3 ? Trim(parts[2]) : std::string();
  if (page.empty() || !GoTo(page)) GoTo("1");
  SettleAfterPage();
}

void Call::Greet() {
  Say("\nOrvia Information Service\n");
  Statement member = db().Prepare("SELECT name FROM users WHERE user_id = ?");
  member.Bind(1, user_);
  if (member.Step()) Say("Good day, " + member.Text(0) + ".\n");
  if (options_.primeTime) Say("PRIME TIME rates apply to this call.\n");
  std::int64_t waiting = LettersWaitingAtLogOn(db(), user_, options_.today, TimeOfDay());
  // The mailWaiting option reports one letter when the store has none.
  if (waiting == 0 && options_.mailWaiting) waiting = 1;
  if (waiting > 0) {
    Say("You have " + std::to_string(waiting) + (waiting == 1 ? " LETTER" : " LETTERS") +
        " WAITING in OV Mail.\n");
  }
}

// ---- Pages ----

bool Call::GoTo(const std::string& ref) {
  // "20;3" gives page "20" and choice "3". A non-numeric page is never opened, and its echo is cut
  // to 12 characters.
  std::size_t semicolon = ref.find(';');
  std::string number = Trim(ref.substr(0, semicolon));
  std::string choice =
      semicolon == std::string::npos ? std::string() : Trim(ref.substr(semicolon + 1));
  std::unique_ptr<Page> page;
  if (IsNumber(number)) page = service_.OpenPage(*this, number);
  if (page == nullptr) {
    Say("Page " + number.substr(0, 12) + " is not available.\n");
    return false;
  }
  Enter(std::move(page));
  if (!choice.empty()) {
    // The page is entered before its choice, so the choice goes to the new page. A non-numeric
    // choice is refused as a bad choice.
    Reply reply = IsNumber(choice) ? page_->Choose(*this, choice) : Reply::kBadChoice;
    if (reply == Reply::kBadChoice) RejectChoice();
    if (reply == Reply::kUnknown) Reject();
  }
  return true;
}

void Call::Enter(std::unique_ptr<Page> page) {
  if (page_ != nullptr) retired_.push_back(std::move(page_));
  page_ = std::move(page);
  page_->Welcome(*this);
}

std::string Call::TimeOfDay() const {
  // The minutes since answering are added to the answer minute and wrapped to a day. From 1439, 90
  // s later gives 1440, shown as "00:00". The double modulo keeps negative values in 0..1439.
  long minute = options_.answeredMinute + static_cast<long>((now_ - answeredAt_) / 60);
  minute = ((minute % 1440) + 1440) % 1440;
  char text[32];
  std::snprintf(text, sizeof text, "%02ld:%02ld", minute / 60, minute % 60);
  return text;
}

void Call::Reject() {
  Say("Unrecognized command.\nType HELP for the commands of this page.\n");
}

void Call::RejectChoice() {
  Say("Choice not available.\nEnter one of the choices listed.\n");
}

void Call::SignOff() {
  if (DropAt(drop::kBye)) return;
  Say("\nThank you for calling Orvia.\nYou are now signed OFF.\n");
  HangUpAfterOutput();
}

void Call::ShowPagePrompt() {
  if (stage_ != Stage::kOnline || page_ == nullptr) return;
  // The notice is shown only once, before the first prompt after the call is online.
  if (!noticeDelivered_ && !options_.notice.empty()) {
    noticeDelivered_ = true;
    Say("[" + options_.notice.substr(0, 12) + "][1] Notice received.\n");
  }
  Say(page_->Prompt());
}

void Call::PageCommand(const std::string& raw) {
  std::string line = Trim(raw);
  std::string word = Upper(FirstWord(line));
  Reply reply = Reply::kDone;
  // The tests run in order: empty line, the one-time rejection, sign-off words, "M" with a page,
  // "page;choice", a bare choice number, HELP, N, EXI, and last the page's own commands followed
  // by the service's. "M20;3" and "M 20" both reach GoTo.
  if (line.empty()) {
    // An empty line shows the prompt again.
  } else if (!rejectedOnce_ && !options_.rejectOnce.empty() &&
             Upper(line).starts_with(Upper(options_.rejectOnce))) {
    rejectedOnce_ = true;
    reply = options_.rejectAsChoice ? Reply::kBadChoice : Reply::kUnknown;
  } else if (word == "BYE" || word == "/BYE" || word == "OFF") {
    SignOff();
    return;
  } else if ((word[0] == 'M' || word[0] == 'm') && line.size() > 1 &&
             std::isdigit(static_cast<unsigned char>(Trim(line.substr(1))[0]))) {
    if (DropAt(drop::kMove)) return;
    GoTo(Trim(line.substr(1)));
  } else if (line.find(';') != std::string::npos &&
             std::isdigit(static_cast<unsigned char>(line[0]))) {
    GoTo(line);
  } else if (IsNumber(line)) {
    reply = page_->Choose(*this, line);
  } else if (word == "HELP") {
    Say("Commands at every page:\n"
        "  M page      move to a page (page;choice for a choice there)\n"
        "  number      take a choice of this page\n"
        "  N name text send a notice to a member\n"
        "  BYE         sign off\n");
    page_->Help(*this);
  } else if (word == "N") {
    // N only checks that a name and a text follow, then answers.
    std::vector<std::string> words = SplitOn(line, ' ', 3);
    if (words.size() < 3 || Trim(words[1]).empty()) {
      Say("Enter N, the member's name and the text of the notice.\n");
    } else {
      Say("Notice sent to " + Trim(words[1]).substr(0, 12) + ".\n");
    }
  } else if (word == "EXI") {
    page_->Exit(*this);
  } else {
    reply = page_->Command(*this, line);
    if (reply == Reply::kUnknown && service_.PageCommand(*this, line)) reply = Reply::kDone;
  }
  if (reply == Reply::kUnknown) Reject();
  if (reply == Reply::kBadChoice) RejectChoice();
  SettleAfterPage();
}

// ---- Dialogues ----

Dialogue* Call::Top() {
  for (auto it = dialogues_.rbegin(); it != dialogues_.rend(); ++it) {
    // Finished entries stay in the list until Settle removes them, so they are skipped here.
    if (!it->finished) return it->dialogue.get();
  }
  return nullptr;
}

void Call::Push(std::unique_ptr<Dialogue> dialogue) {
  // A pushed dialogue starts only when Settle reaches it.
  dialogues_.push_back(Entry{std::move(dialogue)});
}

void Call::Finish(Dialogue* dialogue) {
  for (Entry& entry : dialogues_) {
    // Only marking here lets a dialogue finish itself from inside its own method; Settle removes
    // it later.
    if (entry.dialogue.get() == dialogue) entry.finished = true;
  }
}

void Call::SettleAfterPage() {
  // If dialogues were queued, Settle shows the prompt once they are all gone. Otherwise the prompt
  // is shown here.
  bool pushed = !dialogues_.empty();
  Settle();
  if (!pushed) ShowPagePrompt();
}

void Call::Settle() {
  bool removed = false;
  // The loop repeats until nothing changes. A new top is started, and an already-started top is
  // resumed after dialogues above it were removed. Since Start or Resume may push or finish
  // dialogues, the check runs again. It stops once the call leaves the online stage.
  for (;;) {
    std::size_t before = dialogues_.size();
    std::erase_if(dialogues_, [](const Entry& entry) { return entry.finished; });
    removed = removed || dialogues_.size() != before;
    if (stage_ != Stage::kOnline) return;
    if (dialogues_.empty()) {
      if (removed) ShowPagePrompt();
      return;
    }
    Dialogue* top = dialogues_.back().dialogue.get();
    if (!dialogues_.back().started) {
      dialogues_.back().started = true;
      removed = false;
      top->Start(*this);
    } else if (removed) {
      removed = false;
      top->Resume(*this);
    } else {
      return;
    }
  }
}

}  // namespace quillon::orviad
