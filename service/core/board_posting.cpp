/*
 * The board commands that take text, plus IGN. PostingCommand dispatches on the upper-case word.
 * REP and STA end by pushing a TextEntry whose callback saves the text. That callback keeps copies
 * of the Board, the category and the topic or title as they were when it was pushed. NewTopic
 * moves through title, header and confirmation before its TextEntry starts. SaveReply stores the
 * meanwhile messages and the reply under one BoardChanges.
 */
#include "core/board_posting.h"

#include <vector>

#include "core/board_chatter.h"
#include "core/board_page.h"
#include "core/board_range.h"
#include "core/board_store.h"
#include "core/call.h"
#include "core/mail_compose.h"
#include "core/text.h"
#include "core/text_entry.h"

namespace quillon::orviad {
namespace {

// Matches the "up to 3 header lines" the STA prompt promises.
constexpr std::size_t kMaxHeaderLines = 3;

// ---- REP ----

void SaveReply(Call& call, Board board, int category, int topic,
               const std::vector<std::string>& lines) {
  // Saving with no lines typed abandons the reply without touching the board.
  if (lines.empty()) {
    call.Say("There is nothing to save; the reply is abandoned.\n");
    return;
  }
  // The topic is looked up again at save time; if it is gone, number stays 0 and the member hears
  // the store-failed message.
  std::optional<BoardTopic> about = board.Topic(category, topic);
  int meanwhile = 0;
  int number = 0;
  if (about) {
    // The meanwhile messages and the reply share this BoardChanges. A zero message number or a
    // failed Commit both count as a failed save.
    BoardChanges changes(board.db());
    meanwhile = PostMeanwhile(board, category, topic, MessagesMeanwhile(about->messages),
                              call.options().today, call.TimeOfDay());
    number = board.AddMessage(category, topic, board.user(), AccountName(board.db(), board.user()),
                              call.options().today, call.TimeOfDay(), Joined(lines));
    if (number == 0 || !changes.Commit()) number = 0;
  }
  if (number == 0) {
    call.Say("Your reply could not be stored; please send it again later.\n");
    return;
  }
  call.Say("Message " + std::to_string(number) + " added to topic " + std::to_string(topic) +
           ".\n");
  // PostMeanwhile's count picks the singular or plural line; 0 says nothing extra.
  if (meanwhile == 1) {
    call.Say("\nThere is 1 new message in this topic since you began your reply.\n");
  } else if (meanwhile > 1) {
    call.Say("\nThere are " + std::to_string(meanwhile) +
             " new messages in this topic since you began your reply.\n");
  }
}

Reply ReplyTo(Call& call, BoardPage& page, const std::string& argument) {
  std::optional<Range> topic = ParseRange(argument, kMaxTopic);
  // Only a single topic is accepted: "REP 2-4" parses as a range but is refused because first
  // differs from last.
  if (!topic || topic->first != topic->last) {
    call.Say("Enter REP and the number of the topic.\n");
    return Reply::kDone;
  }
  int category = page.category();
  std::optional<BoardTopic> about = page.board().Topic(category, topic->first);
  if (!about) {
    call.Say("There is no topic " + std::to_string(topic->first) + " in Category " +
             std::to_string(category) + ".\n");
  } else if (about->closed) {
    call.Say("Topic " + std::to_string(about->number) + " is closed; it takes no more replies.\n");
  } else {
    call.Say("Reply to topic " + std::to_string(about->number) + ": " + about->title + "\n");
    // The callback copies the board, category and topic number, so a SET while typing does not
    // move the reply elsewhere.
    call.Push(std::make_unique<TextEntry>([board = page.board(), category, number = about->number](
                                              Call& c, const std::vector<std::string>& lines) {
      SaveReply(c, board, category, number, lines);
    }));
  }
  return Reply::kDone;
}

// ---- STA ----

// The title and header of a new topic; then the line editor takes its first message.
class NewTopic : public Dialogue {
 public:
  NewTopic(Board board, int category) : board_(std::move(board)), category_(category) {}

  void Start(Call& call) override {
    call.Say("Starting a new topic in Category " + std::to_string(category_) + ".\n");
    Resume(call);
  }

  void Resume(Call& call) override {
    switch (step_) {
      case Step::kTitle:
        call.Say("Title of the new topic?");
        break;
      case Step::kHeader:
        call.Say(">");
        break;
      case Step::kConfirm:
        call.Say("Is the header complete (Y/N)?");
        break;
    }
  }

  void Line(Call& call, const std::string& line) override {
    switch (step_) {
      case Step::kTitle:
        Title(call, Trim(line));
        break;
      case Step::kHeader:
        Header(call, line);
        break;
      case Step::kConfirm:
        Confirm(call, Upper(Trim(line)));
        break;
    }
  }

 private:
  enum class Step { kTitle, kHeader, kConfirm };

  void Title(Call& call, const std::string& title) {
    if (title.empty()) {
      call.Say("A topic needs a title; the topic is not started.\n");
      call.Finish(this);
      return;
    }
    // Titles longer than kMaxTitle are cut; an empty title ends the dialogue before any header is
    // asked for.
    title_ = title.substr(0, kMaxTitle);
    call.Say("Enter up to 3 header lines; *S ends the header early, *X abandons the topic.\n");
    step_ = Step::kHeader;
    Resume(call);
  }

  // "*S" goes to the confirmation at once, even with no header lines. Blank lines are not stored
  // but prompt again. The third stored line moves on by itself.
  void Header(Call& call, const std::string& line) {
    std::string command = Upper(Trim(line));
    if (command == "*X") {
      call.Say("The topic is not started.\n");
      call.Finish(this);
      return;
    }
    if (command != "*S") {
      if (!line.empty()) {
        // When call.DropAt(drop::kText) is true for the first non-empty header line, that line is
        // neither stored nor answered with a prompt.
        if (header_.empty() && call.DropAt(drop::kText)) return;
        header_.push_back(line);
      }
      if (header_.size() < kMaxHeaderLines) {
        Resume(call);
        return;
      }
    }
    step_ = Step::kConfirm;
    Resume(call);
  }

  void Confirm(Call& call, const std::string& answer) {
    // N throws away every header line and starts the header over; any answer other than Y or N
    // asks again.
    if (answer == "N") {
      header_.clear();
      call.Say("Enter the header again.\n");
      step_ = Step::kHeader;
    } else if (answer == "Y") {
      call.Say("Now the first message of the topic.\n");
      call.Push(std::make_unique<TextEntry>(
          [board = board_, category = category_, title = title_, header = Joined(header_)](
              Call& c, const std::vector<std::string>& lines) {
            Save(c, board, category, title, header, lines);
          }));
      call.Finish(this);
      return;
    } else {
      call.Say("Answer Y or N.\n");
    }
    Resume(call);
  }

  static void Save(Call& call, Board board, int category, const std::string& title,
                   const std::string& header, const std::vector<std::string>& lines) {
    if (lines.empty()) {
      call.Say("There is nothing to save; the topic is not started.\n");
      return;
    }
    int topic = board.StartTopic(category, title, header, board.user(),
                                 AccountName(board.db(), board.user()), call.options().today,
                                 call.TimeOfDay(), Joined(lines));
    // StartTopic returns 0 when the topic cannot be stored; otherwise the new topic's text is
    // always reported as message 1.
    if (topic == 0) {
      call.Say("The topic could not be stored; please send it again later.\n");
      return;
    }
    call.Say("Topic " + std::to_string(topic) + " started in Category " + std::to_string(category) +
             ".\nMessage 1 added to topic " + std::to_string(topic) + ".\n");
  }

  Board board_;
  int category_;
  Step step_ = Step::kTitle;
  std::string title_;
  std::vector<std::string> header_;
};

// ---- IGN ----

Reply Ignore(Call& call, BoardPage& page, const std::string& rest) {
  // Valid forms are "t" or "t-u", optionally followed by PER: "4-6 PER" ignores 4 to 6 for good,
  // while "4 X" or any third word is refused.
  std::vector<std::string> words = SplitOn(Upper(rest), ' ', 3);
  std::optional<Range> topics = ParseRange(Trim(words[0]), kMaxTopic);
  bool forGood = words.size() >= 2 && Trim(words[1]) == "PER";
  if (!topics || (words.size() >= 2 && !forGood) || words.size() > 2) {
    call.Say("Enter IGN and a topic number or a range t-u; add PER to ignore it for good.\n");
    return Reply::kDone;
  }
  Board& board = page.board();
  int ignored = 0;
  // Only topics of the current category that lie in the range are ignored. The first failure stops
  // the loop and leaves earlier topics ignored, so "2-9" with topics 1 to 5 ignores 2 to 5.
  for (const BoardTopic& topic : board.Topics(page.category())) {
    if (!topics->Holds(topic.number)) continue;
    if (!board.Ignore(page.category(), topic.number, forGood)) {
      call.Say("Topic " + std::to_string(topic.number) + " could not be ignored.\n");
      return Reply::kDone;
    }
    ++ignored;
  }
  std::string which = std::to_string(topics->first);
  if (topics->last != topics->first) which += "-" + std::to_string(topics->last);
  // Zero means no topic of the category lies in the range.
  if (ignored == 0) {
    call.Say("There is no topic " + which + " in Category " + std::to_string(page.category()) +
             ".\n");
  } else {
    call.Say((topics->last == topics->first ? "Topic " : "Topics ") + which + " ignored" +
             (forGood ? " for good.\n" : ".\n"));
  }
  return Reply::kDone;
}

}  // namespace

Reply PostingCommand(Call& call, BoardPage& page, const std::string& word,
                     const std::string& rest) {
  if (word == "REP") return ReplyTo(call, page, rest);
  if (word == "IGN") return Ignore(call, page, rest);
  // STA and SEND take no arguments; "STA x" ends as kUnknown.
  if (word == "STA" && rest.empty()) {
    call.Push(std::make_unique<NewTopic>(page.board(), page.category()));
    return Reply::kDone;
  }
  if (word == "SEND" && rest.empty()) {
    LetterDraft draft;
    // The letter's sender is always the caller's own address.
    draft.sender = AddressOf(call.db(), call.user());
    call.Push(std::make_unique<LetterForm>(std::move(draft), "Send a message by OV Mail.", true));
    return Reply::kDone;
  }
  return Reply::kUnknown;
}

}  // namespace quillon::orviad
