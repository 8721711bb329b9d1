/*
 * Hooks the boards into the GuildHouse pages. GuildHouseChoice claims choice 1 only when the page
 * has a board. It posts the daily messages, then enters the BoardPage for a member or pushes
 * JoinQuestion for anyone else. JoinQuestion enters the board after a successful Y. Open never
 * opens a page by number.
 */
#include "core/board_pages.h"

#include "core/board_chatter.h"
#include "core/board_page.h"
#include "core/board_store.h"
#include "core/call.h"
#include "core/text.h"

namespace quillon::orviad {
namespace {

constexpr int kBoardChoice = 1;

// Asks a member who does not belong to a board for members only to join it.
class JoinQuestion : public Dialogue {
 public:
  explicit JoinQuestion(Board board) : board_(std::move(board)) {}

  // Any answer other than Y or N asks the question again.
  void Start(Call& call) override {
    call.Say("You are not a member of the " + board_.GuildHouseName() + " GuildHouse.\n");
    Resume(call);
  }
  void Resume(Call& call) override { call.Say("Do you want to join it (Y/N)?"); }
  void Line(Call& call, const std::string& line) override {
    std::string answer = Upper(Trim(line));
    if (answer == "Y") {
      // When the membership cannot be stored, the dialogue ends without entering the board.
      if (!board_.Join()) {
        call.Say("Your membership could not be recorded; please try again later.\n");
        call.Finish(this);
        return;
      }
      call.Say("Welcome aboard!  You are now a member.\n");
      call.Finish(this);
      call.Enter(std::make_unique<BoardPage>(board_));
    } else if (answer == "N") {
      call.Say("The Bulletin Board of this GuildHouse is for its members.\n");
      call.Finish(this);
    } else {
      call.Say("Answer Y or N.\n");
      Resume(call);
    }
  }

 private:
  Board board_;
};

}  // namespace

bool BoardPages::CreateSchema(Database& db) {
  return CreateBoardSchema(db);
}

bool BoardPages::GuildHouseChoice(Call& call, const std::string& page, int choice) {
  // Any other choice, or a page without a board, returns false, so the choice is not claimed here.
  if (choice != kBoardChoice) return false;
  Board board(call.db(), page, call.user());
  if (!board.Exists()) return false;
  // Runs before the membership check, so the daily messages are posted even when a non-member is
  // then asked to join.
  PostDailyMessages(call.db(), call.options().today);
  if (board.IsMember()) {
    call.Enter(std::make_unique<BoardPage>(board));
  } else {
    call.Push(std::make_unique<JoinQuestion>(board));
  }
  return true;
}

}  // namespace quillon::orviad
