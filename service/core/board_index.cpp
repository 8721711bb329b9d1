/*
 * Builds the IND listing: ShowIndex collects one line per usable category heading and per topic,
 * says the title, and either ends at once on an empty board or pushes IndexPages. IndexPages keeps
 * in page_ the page it showed last; each answer moves it, and Show prints the lines, then either
 * ends the dialogue on the last page or asks again.
 */
#include "core/board_index.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/board_page.h"
#include "core/call.h"
#include "core/text.h"

namespace quillon::orviad {
namespace {

constexpr std::size_t kPageLines = 12;

std::string TopicLine(const BoardTopic& topic) {
  char line[128];
  // %-39.39s pads or cuts the title to 39 columns; e.g. open topic 5 "Modems" with 12 messages
  // gives "   5  Modems", 34 blanks, then "   12".
  std::snprintf(line, sizeof line, "%4d  %-39.39s %5d %s", topic.number, topic.title.c_str(),
                topic.messages, topic.closed ? "Closed" : "");
  std::string text = line;
  // Trailing blanks of an open topic's line are cut off.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Shows the index a page at a time.
class IndexPages : public Dialogue {
 public:
  explicit IndexPages(std::vector<std::string> lines) : lines_(std::move(lines)) {}

  void Start(Call& call) override { Show(call, 0); }
  void Resume(Call& call) override {
    call.Say("Page " + std::to_string(page_ + 1) + " of " + std::to_string(Pages()) + "\n");
    call.Say("Enter #, <P>revious, <C>ontinue or <Q>uit?");
  }
  void Line(Call& call, const std::string& line) override {
    std::string answer = Upper(Trim(line));
    if (answer.empty() || answer == "C") {
      Show(call, page_ + 1);
    } else if (answer == "P") {
      // P on the first page shows the first page again.
      Show(call, page_ == 0 ? 0 : page_ - 1);
    } else if (answer == "Q") {
      End(call);
    } else if (IsNumber(answer) && std::stoul(answer) >= 1 && std::stoul(answer) <= Pages()) {
      Show(call, std::stoul(answer) - 1);
    } else {
      call.Say("Enter a page number from 1 to " + std::to_string(Pages()) + ", P, C or Q.\n");
      Resume(call);
    }
  }

 private:
  // e.g. 25 lines make 3 pages.
  std::size_t Pages() const { return (lines_.size() + kPageLines - 1) / kPageLines; }

  void Show(Call& call, std::size_t page) {
    page_ = page;
    for (std::size_t i = page * kPageLines; i < lines_.size() && i < (page + 1) * kPageLines; ++i) {
      call.Say(lines_[i] + "\n");
    }
    // Showing the last page ends the dialogue, so C cannot run past the end.
    if (page_ + 1 >= Pages()) {
      End(call);
    } else {
      Resume(call);
    }
  }

  void End(Call& call) {
    call.Say("End of the topic index.\n");
    call.Finish(this);
  }

  std::vector<std::string> lines_;
  std::size_t page_ = 0;
};

}  // namespace

void ShowIndex(Call& call, BoardPage& page) {
  Board& board = page.board();
  std::vector<std::string> lines;
  for (const BoardCategory& category : board.UsableCategories()) {
    lines.push_back(BoardPage::Heading(category));
    for (const BoardTopic& topic : board.Topics(category.number)) {
      lines.push_back(TopicLine(topic));
    }
  }
  call.Say("Topic index of the " + board.GuildHouseName() + " Bulletin Board\n");
  if (lines.empty()) {
    call.Say("End of the topic index.\n");
    return;
  }
  call.Push(std::make_unique<IndexPages>(std::move(lines)));
}

}  // namespace quillon::orviad
