// A GuildHouse's Bulletin Board as a page of the call. Its prompt is the current category's
// number, a blank and "?" ("1 ?"); the line before it after entering and after "SET" is the
// category's heading ("Category 1  General Observing"). In menu mode the board's menu, in
// brief mode a line of its commands, comes before every prompt ("PRO NON" ends either).
//
// Commands: SET n, NEW, NEW ALL, IND, CAT, BRO, REA, REP, STA, SEND, IGN, PRO, EXI (back to
// the GuildHouse's page), HELP. The listings are in board_listing.h, the topic index in
// board_index.h, the commands that take text in board_posting.h.
#pragma once

#include <string>

#include "core/board_store.h"
#include "core/dialogue.h"

namespace quillon::orviad {

class BoardPage : public Page {
 public:
  // `board` must exist; the current category is the first one the member may use.
  explicit BoardPage(Board board);

  std::string Number() const override { return board_.page(); }
  std::string Prompt() const override;
  void Welcome(Call& call) override;
  Reply Choose(Call& call, const std::string& choice) override;
  Reply Command(Call& call, const std::string& line) override;
  void Exit(Call& call) override;
  void Help(Call& call) override;

  Board& board() { return board_; }
  int category() const { return category_; }
  // "Category n  name", the heading of a category in listings.
  static std::string Heading(const BoardCategory& category);

 private:
  Reply Set(Call& call, const std::string& argument);
  void NewMessages(Call& call, bool allCategories);
  void Categories(Call& call);
  Reply Profile(Call& call, const std::string& argument);
  void ShowCategoryHeading(Call& call);

  Board board_;
  std::string name_;
  BoardMode mode_;
  int category_ = 1;
};

}  // namespace quillon::orviad
