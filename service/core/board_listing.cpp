/*
 * Reads and browses board messages: Read and Browse turn command words into a Selection, Collect
 * walks the categories and topics it names and keeps what Chosen picks, and List shows the result.
 * A non-stop listing shows all at once and marks them read together; otherwise PausedListing shows
 * one message at a time and marks each as it goes. Collect stops once about kMaxListing of text is
 * gathered, and NotAvailable answers REA of one topic missing from the current category.
 */
#include "core/board_listing.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/board_dates.h"
#include "core/board_page.h"
#include "core/board_range.h"
#include "core/call.h"
#include "core/text.h"

namespace quillon::orviad {
namespace {

// A listing stops after this much text, so one command cannot fill the call's memory.
constexpr std::size_t kMaxListing = 256 * 1024;

constexpr const char* kSeparator = " ************\n";
constexpr const char* kPause = "<CR> for the next message, Q to stop?";

// What a listing takes.
struct Selection {
  bool allTopics = false;
  Range topics;
  std::optional<Range> categories;  // CAT=a-b; otherwise the current category
  bool newOnly = false;
  bool lastOnly = false;
  bool marked = false;
  bool nonStop = false;
  std::optional<Range> messages;
  char dateTest = 0;  // '<', '=' or '>' with `day`
  long day = -1;
  std::string author;  // upper case
};

// Takes one word of the command that is not the topics; false when it means nothing.
bool TakeWord(Selection& selection, const std::string& word) {
  std::string upper = Upper(word);
  if (upper == "NEW") {
    selection.newOnly = true;
  } else if (upper == "ALL") {
    // every message: the default
  } else if (upper == "LAST") {
    selection.lastOnly = true;
  } else if (upper == "MAR") {
    selection.marked = true;
  } else if (upper == "NOR") {
    selection.nonStop = true;
  } else if (upper.starts_with("CAT=")) {
    // Categories beyond 30 do not exist: "CAT=1-99" means all of them.
    std::optional<Range> range = ParseRange(upper.substr(4), 999);
    if (!range) return false;
    selection.categories = range;
  } else if (upper.starts_with("AUT=") && upper.size() > 4) {
    selection.author = upper.substr(4);
  } else if (upper.starts_with("DAT") && upper.size() == 10 &&
             (upper[3] == '<' || upper[3] == '=' || upper[3] == '>')) {
    selection.dateTest = upper[3];
    selection.day = DayNumber(upper.substr(4));
    // An impossible date makes the whole word mean nothing.
    return selection.day >= 0;
  } else if (std::optional<Range> range = ParseRange(upper, 999999)) {
    selection.messages = range;
  } else {
    return false;
  }
  return true;
}

bool DateMatches(const Selection& selection, const std::string& date) {
  if (selection.dateTest == 0) return true;
  long day = DayNumber(date);
  // A message with an unreadable date never passes a date test.
  if (day < 0) return false;
  if (selection.dateTest == '<') return day < selection.day;
  if (selection.dateTest == '>') return day > selection.day;
  return day == selection.day;
}

struct Listed {
  std::string heading;  // printed before the message when not empty
  BoardTopic topic;
  BoardMessage message;
};

// The messages of one topic that the selection takes.
std::vector<BoardMessage> Chosen(Board& board, const Selection& selection,
                                 const BoardTopic& topic) {
  std::vector<BoardMessage> chosen;
  for (BoardMessage& message : board.Messages(topic.category, topic.number)) {
    if (selection.newOnly && message.seen) continue;
    if (selection.messages && !selection.messages->Holds(message.number)) continue;
    if (!DateMatches(selection, message.date)) continue;
    // A prefix test: AUT=JO takes JOHN, and no AUT= (empty author) takes everyone.
    if (!Upper(message.authorId).starts_with(selection.author)) continue;
    chosen.push_back(std::move(message));
  }
  // LAST keeps only the last message that passed the other tests.
  if (selection.lastOnly && chosen.size() > 1) chosen.erase(chosen.begin(), chosen.end() - 1);
  return chosen;
}

std::string MessageText(const Listed& item) {
  const BoardMessage& m = item.message;
  std::string text = item.heading.empty() ? std::string() : item.heading + "\n";
  text += kSeparator;
  text += "Topic " + std::to_string(item.topic.number) + "  Message " + std::to_string(m.number) +
          " of " + std::to_string(item.topic.messages) + "  " + m.date + " " + m.time + "\n";
  text += m.authorId + " [" + m.authorName + "]\n";
  text += "Sub: " + item.topic.title + "\n";
  // The topic's header goes with message 1 only.
  if (m.number == 1 && !item.topic.header.empty()) text += item.topic.header + "\n";
  return text + "\n" + m.body + "\n\n";
}

// What a listing shows; `cut` when it stopped at kMaxListing.
struct Listing {
  std::vector<Listed> items;
  bool cut = false;
};

Listing Collect(BoardPage& page, const Selection& selection, bool headings) {
  Board& board = page.board();
  std::vector<BoardCategory> categories;
  if (selection.categories) {
    // CAT= can only reach categories the member may use.
    for (BoardCategory& category : board.UsableCategories()) {
      if (selection.categories->Holds(category.number)) categories.push_back(std::move(category));
    }
  } else if (std::optional<BoardCategory> current = board.Category(page.category())) {
    categories.push_back(*current);
  }
  Listing listing;
  std::size_t size = 0;
  for (const BoardCategory& category : categories) {
    std::string heading = headings ? BoardPage::Heading(category) : std::string();
    for (const BoardTopic& topic : board.Topics(category.number)) {
      // ALL skips topics ignored for good; a range takes just the numbers in it.
      if (selection.allTopics ? board.IgnoredForGood(category.number, topic.number)
                              : !selection.topics.Holds(topic.number)) {
        continue;
      }
      if (selection.marked && !board.HasPosted(category.number, topic.number)) continue;
      for (BoardMessage& message : Chosen(board, selection, topic)) {
        // Tested before each message, so the text may go past kMaxListing by one message; cut
        // means more was left.
        if (size >= kMaxListing) {
          listing.cut = true;
          return listing;
        }
        listing.items.push_back(Listed{heading, topic, std::move(message)});
        size += MessageText(listing.items.back()).size();
        // The heading goes only before the first message listed in its category.
        heading.clear();
      }
    }
  }
  return listing;
}

// Lists the messages one at a time, asking after each whether to go on.
class PausedListing : public Dialogue {
 public:
  PausedListing(Board board, std::vector<Listed> listed)
      : board_(std::move(board)), listed_(std::move(listed)) {}

  void Start(Call& call) override { ShowNext(call); }
  void Resume(Call& call) override { call.Say(kPause); }
  void Line(Call& call, const std::string& line) override {
    if (Upper(Trim(line)) == "Q") {
      call.Say("\n");
      call.Finish(this);
    } else {
      ShowNext(call);
    }
  }

 private:
  void ShowNext(Call& call) {
    // listed_ is never empty here, as List pushes this dialogue only when there are items.
    call.Say(MessageText(listed_[next_]));
    // Each message is marked read as it is shown, so quitting early leaves the rest unread.
    board_.MarkRead({listed_[next_].message.id});
    if (++next_ == listed_.size()) {
      call.Say("\n");
      call.Finish(this);
    } else {
      Resume(call);
    }
  }

  Board board_;
  std::vector<Listed> listed_;
  std::size_t next_ = 0;
};

// The answer to a single topic that does not exist: any line goes back to the board prompt.
class NotAvailable : public Dialogue {
 public:
  explicit NotAvailable(int topic) : topic_(topic) {}
  void Resume(Call& call) override {
    call.Say("Topic " + std::to_string(topic_) + " is not available, press <CR>?");
  }
  void Line(Call& call, const std::string&) override { call.Finish(this); }

 private:
  int topic_;
};

void List(Call& call, BoardPage& page, Listing listing, bool nonStop, const char* nothing) {
  if (listing.items.empty()) {
    call.Say(std::string(nothing) + "\n");
    return;
  }
  if (!nonStop) {
    // The paused path never reports a cut listing.
    call.Push(std::make_unique<PausedListing>(page.board(), std::move(listing.items)));
    return;
  }
  std::vector<std::int64_t> ids;
  for (const Listed& item : listing.items) {
    call.Say(MessageText(item));
    ids.push_back(item.message.id);
  }
  // All shown messages are marked read in one call.
  page.board().MarkRead(ids);
  if (listing.cut) {
    call.Say("The listing stops after " + std::to_string(ids.size()) +
             " messages; ask for the others with a narrower command.\n");
  }
  call.Say("\n");
}

}  // namespace

Reply Browse(Call& call, BoardPage& page, const std::string& arguments) {
  Selection selection;
  // By default Browse takes new messages of every topic in every usable category.
  selection.allTopics = true;
  selection.newOnly = true;
  selection.categories = Range{1, kMaxCategory};
  for (const std::string& word : SplitOn(arguments, ' ', arguments.size() + 1)) {
    std::string upper = Upper(word);
    if (word.empty() || upper == "NEW") continue;
    // Browse takes only NEW, NOR and CAT= words; anything else makes the command unknown.
    if ((upper != "NOR" && !upper.starts_with("CAT=")) || !TakeWord(selection, word)) {
      return Reply::kUnknown;
    }
  }
  List(call, page, Collect(page, selection, true), selection.nonStop,
       "There are no new messages to browse.");
  return Reply::kDone;
}

Reply Read(Call& call, BoardPage& page, const std::string& arguments) {
  std::vector<std::string> words;
  for (const std::string& word : SplitOn(arguments, ' ', arguments.size() + 1)) {
    if (!word.empty()) words.push_back(word);
  }
  if (words.empty()) {
    call.Say("Enter REA, a topic number (or ALL) and what to read, such as REA 5 NEW.\n");
    return Reply::kDone;
  }
  Selection selection;
  // The first word names the topics: ALL or a range.
  if (Upper(words[0]) == "ALL") {
    selection.allTopics = true;
  } else if (std::optional<Range> topics = ParseRange(words[0], kMaxTopic)) {
    selection.topics = *topics;
  } else {
    return Reply::kUnknown;
  }
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (!TakeWord(selection, words[i])) return Reply::kUnknown;
  }
  bool single = !selection.allTopics && selection.topics.first == selection.topics.last;
  // With CAT= a missing topic is not reported and simply lists nothing.
  if (single && !selection.categories &&
      !page.board().Topic(page.category(), selection.topics.first)) {
    call.Push(std::make_unique<NotAvailable>(selection.topics.first));
    return Reply::kDone;
  }
  // Category headings appear only when CAT= widened the listing.
  List(call, page, Collect(page, selection, selection.categories.has_value()), selection.nonStop,
       "There are no messages to show.");
  return Reply::kDone;
}

}  // namespace quillon::orviad
