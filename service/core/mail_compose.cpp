/*
 * Builds and sends letters. LetterForm asks To, CC and, when wanted, Subject. EditText then hands
 * the draft to a TextEntry whose lines go to SendLetter. SendLetter takes "*ACC," lines out of the
 * body as extra copies and stores the letter through Deliver. ReplyToLetter also goes through text
 * entry. ForwardLetter builds the whole body itself and delivers at once. Addresses are always
 * resolved through FindMailbox, and the stored `box->address` is what goes into the lists, so
 * duplicates are caught by exact comparison.
 */
#include "core/mail_compose.h"

#include <algorithm>
#include <memory>

#include "core/call.h"
#include "core/text.h"
#include "core/text_entry.h"

namespace quillon::orviad {
namespace {

constexpr const char* kNotSent = "The message is not sent.\n";

// Commas count as spaces and empty pieces are dropped, so "A,,B C" gives A, B, C. A limit of size
// + 1 is more than the number of pieces any text can have.
std::vector<std::string> Words(std::string text) {
  std::replace(text.begin(), text.end(), ',', ' ');
  std::vector<std::string> words;
  for (const std::string& word : SplitOn(text, ' ', text.size() + 1)) {
    if (!word.empty()) words.push_back(word);
  }
  return words;
}

bool Holds(const LetterDraft& draft, const std::string& address) {
  return std::find(draft.to.begin(), draft.to.end(), address) != draft.to.end() ||
         std::find(draft.cc.begin(), draft.cc.end(), address) != draft.cc.end();
}

// Adds the addresses of `line` to `list`; an empty text, or what is wrong with an address.
std::string AddAddresses(Database& db, const std::string& line, LetterDraft& draft,
                         std::vector<std::string>& list) {
  // Stops at the first unknown word, but addresses added before it stay in the list. An address
  // already in To or CC is skipped without counting. The limit counts both lists and is checked
  // before each new address.
  for (const std::string& word : Words(line)) {
    std::optional<Mailbox> box = FindMailbox(db, word);
    if (!box) return "There is no member with the address " + word.substr(0, kMaxAddress) + ".";
    if (Holds(draft, box->address)) continue;
    if (draft.to.size() + draft.cc.size() >= kMaxAddressees) {
      return "A letter goes to at most " + std::to_string(kMaxAddressees) + " addressees.";
    }
    list.push_back(box->address);
  }
  return {};
}

std::string AddressList(const LetterDraft& draft) {
  std::string names;
  for (const auto* list : {&draft.to, &draft.cc}) {
    for (const std::string& address : *list) names += (names.empty() ? "" : ", ") + address;
  }
  return names;
}

// Stores the letter and says so.
void Deliver(Call& call, LetterDraft draft) {
  draft.sent = call.options().today;
  draft.time = call.TimeOfDay();
  std::int64_t item = StoreLetter(call.db(), draft);
  // StoreLetter returning 0 means the letter was not stored.
  if (item == 0) {
    call.Say("The letter could not be sent; please send it again later.\n");
    return;
  }
  call.Say("Letter " + ItemText(item) + " sent to " + AddressList(draft) + ".\n");
}

void EditText(Call& call, LetterDraft draft) {
  call.Push(std::make_unique<TextEntry>(
      [draft = std::move(draft)](Call& c, const std::vector<std::string>& lines) {
        SendLetter(c, draft, lines);
      }));
}

// The letter `argument` names among those sent to `address`; says why not when there is none.
std::optional<Letter> ChosenLetter(Call& call, const std::string& address,
                                   const std::string& argument, const char* usage) {
  std::string text = Trim(argument);
  // An empty argument gets the usage line. One that ParseItem rejects, or that names no letter of
  // `address`, gets the not-found line, cut to 12 characters.
  if (text.empty()) {
    call.Say(std::string(usage) + "\n");
    return std::nullopt;
  }
  std::optional<std::int64_t> item = ParseItem(text);
  std::optional<Letter> letter =
      item ? LetterFor(call.db(), address, *item) : std::optional<Letter>();
  if (!letter) call.Say("There is no item " + text.substr(0, 12) + " in your mail.\n");
  return letter;
}

}  // namespace

// ---- The form ----

LetterForm::LetterForm(LetterDraft draft, std::string intro, bool askSubject)
    : draft_(std::move(draft)), intro_(std::move(intro)), askSubject_(askSubject) {}

void LetterForm::Start(Call& call) {
  if (!intro_.empty()) call.Say(intro_ + "\n");
  Resume(call);
}

void LetterForm::Resume(Call& call) {
  static constexpr const char* kQuestions[] = {"To:", "CC:", "Subject:"};
  // Indexes by `step_`, so the Step values must be 0, 1 and 2 in the order To, CC, Subject.
  call.Say(kQuestions[static_cast<int>(step_)]);
}

void LetterForm::Stop(Call& call, const std::string& why) {
  call.Say(why + "\n" + kNotSent);
  call.Finish(this);
}

void LetterForm::Line(Call& call, const std::string& line) {
  if (step_ == Step::kSubject) {
    draft_.subject = Trim(line).substr(0, kMaxLetterSubject);
    // `draft_` is moved out here, so the form must finish right after, as it does.
    EditText(call, std::move(draft_));
    call.Finish(this);
    return;
  }
  std::string problem =
      AddAddresses(call.db(), line, draft_, step_ == Step::kTo ? draft_.to : draft_.cc);
  // An empty To list stops the letter, while an empty CC is allowed.
  if (problem.empty() && step_ == Step::kTo && draft_.to.empty()) {
    problem = "The message needs an address.";
  }
  if (!problem.empty()) {
    Stop(call, problem);
    return;
  }
  // Without a subject question, the CC answer goes straight to text entry.
  if (step_ == Step::kCc && !askSubject_) {
    EditText(call, std::move(draft_));
    call.Finish(this);
    return;
  }
  step_ = step_ == Step::kTo ? Step::kCc : Step::kSubject;
  Resume(call);
}

// ---- Sending ----

void SendLetter(Call& call, LetterDraft draft, const std::vector<std::string>& lines) {
  std::vector<std::string> text;
  std::vector<std::string> skipped;
  for (const std::string& line : lines) {
    std::string trimmed = Trim(line);
    // A line counts as a copy line when, after trimming and in any case, it starts with "*ACC,".
    // Such lines never reach the body: "*acc, bob ann" adds bob and ann as copies.
    if (!Upper(trimmed).starts_with("*ACC,")) {
      text.push_back(line);
      continue;
    }
    for (const std::string& word : Words(trimmed.substr(5))) {
      std::optional<Mailbox> box = FindMailbox(call.db(), word);
      // An unknown name, or a new address once the limit is reached, is reported after sending. An
      // address already present is ignored silently.
      if (!box ||
          (!Holds(draft, box->address) && draft.to.size() + draft.cc.size() >= kMaxAddressees)) {
        skipped.push_back(word.substr(0, kMaxAddress));
      } else if (!Holds(draft, box->address)) {
        draft.cc.push_back(box->address);
      }
    }
  }
  draft.body = Joined(text);
  // A letter with a blank body is sent only when it carries a file.
  if (Trim(draft.body).empty() && draft.fileName.empty()) {
    call.Say(std::string("There is nothing to send; ") + kNotSent);
    return;
  }
  Deliver(call, std::move(draft));
  // Skipped copies are reported after Deliver, whether or not storing succeeded.
  for (const std::string& address : skipped) {
    call.Say("No copy went to " + address + ": there is no such member, or too many copies.\n");
  }
}

void ReplyToLetter(Call& call, const std::string& address, const std::string& argument) {
  std::optional<Letter> letter =
      ChosenLetter(call, address, argument, "Enter REPLY and the item number of a letter.");
  if (!letter) return;
  call.Say("Reply to item " + ItemText(letter->item) + " from " + letter->sender + ": " +
           letter->subject + "\n");
  LetterDraft draft;
  draft.sender = address;
  draft.to = {letter->sender};
  // A subject that already starts with "Re:" in any case is kept as it is, so "RE: Hi" stays and
  // "Hi" becomes "Re: Hi".
  draft.subject =
      Upper(letter->subject).starts_with("RE:") ? letter->subject : "Re: " + letter->subject;
  EditText(call, std::move(draft));
}

void ForwardLetter(Call& call, const std::string& address, const std::string& argument) {
  static constexpr const char* kUsage = "Enter FORWARD, the item number and an address.";
  // At most two pieces: the item, then everything else as the address text.
  std::vector<std::string> words = SplitOn(Trim(argument), ' ', 2);
  std::optional<Letter> letter = ChosenLetter(call, address, words[0], kUsage);
  if (!letter) return;
  LetterDraft draft;
  draft.sender = address;
  std::string problem =
      AddAddresses(call.db(), words.size() > 1 ? words[1] : std::string(), draft, draft.to);
  // An argument with an item but no address gets the usage line.
  if (problem.empty() && draft.to.empty()) problem = kUsage;
  if (!problem.empty()) {
    call.Say(problem + "\nThe letter is not forwarded.\n");
    return;
  }
  draft.subject = "Fwd: " + letter->subject;
  draft.body = "Forwarded by " + address + ": item " + ItemText(letter->item) + " of " +
               letter->sent + " from " + letter->sender + " (" + letter->senderName + ").\n\n" +
               letter->body;
  draft.fileName = letter->fileName;
  // The forwarded letter carries over the original's file, read by its item number.
  if (!draft.fileName.empty()) draft.file = LetterFile(call.db(), letter->item);
  Deliver(call, std::move(draft));
}

}  // namespace quillon::orviad
