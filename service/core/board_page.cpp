/*
 * The Bulletin Board page of a GuildHouse. BoardPage keeps a Board, its display name, the prompt
 * mode and the current category number. The constructor picks the first category the member may
 * use. Command splits off the first word and handles SET, NEW, CAT, IND and PRO itself. BRO and
 * REA go to the listing functions, and every other word goes to PostingCommand, which answers
 * kUnknown for words it does not know. Choose maps the menu's numbers onto the same commands, so
 * menu choices and typed commands share one path.
 */
#include "core/board_page.h"

#include <cstdio>

#include "core/board_index.h"
#include "core/board_listing.h"
#include "core/board_posting.h"
#include "core/call.h"
#include "core/text.h"

namespace quillon::orviad {
namespace {

// Shown above the prompt in brief mode only; Prompt adds it before the category number.
constexpr const char* kBriefLine =
    "NEW, SET, BROwse, REAd, REPly, STArt, IGNore, SEND, IND, CAT, PRO, EXIt\n";

constexpr const char* kMenu =
    "Bulletin Board menu\n"
    "  1  New-message summary        4  Topic index\n"
    "  2  Browse the new messages    5  Leave the board\n"
    "  3  List the categories\n"
    "Enter #, <CR> for the menu again, or a command\n";

// The menu's choices, as the commands they stand for.
constexpr const char* kMenuCommands[] = {"NEW", "BRO", "CAT", "IND"};
// Leaving has no command word, so Choose tests for it before the range check; 5 lies outside
// kMenuCommands.
constexpr int kMenuLeave = 5;

// A topic's line of the new-message summary, such as
//    3 new messages in topic 2: "Best targets for a first night out"
std::string NewsLine(const BoardTopic& topic) {
  char count[16];
  // "%4d" right-aligns the count in four columns, so 3 becomes "   3"; 16 bytes hold any int and
  // the terminator.
  std::snprintf(count, sizeof count, "%4d", topic.messages);
  // Only a count of exactly 1 drops the "s", and a closed topic reads "closed topic 2".
  return std::string(count) + " new message" + (topic.messages == 1 ? "" : "s") + " in " +
         (topic.closed ? "closed " : "") + "topic " + std::to_string(topic.number) + ": \"" +
         topic.title + "\"\n";
}

}  // namespace

// With no usable category, category_ keeps its default of 1.
BoardPage::BoardPage(Board board) : board_(std::move(board)) {
  name_ = board_.GuildHouseName();
  mode_ = board_.Mode();
  std::vector<BoardCategory> usable = board_.UsableCategories();
  if (!usable.empty()) category_ = usable.front().number;
}

std::string BoardPage::Heading(const BoardCategory& category) {
  return "Category " + std::to_string(category.number) + "  " + category.name;
}

// In category 2 with menu mode this yields the whole menu text followed by "2 ?"; in kNone mode it
// is just "2 ?".
std::string BoardPage::Prompt() const {
  std::string prompt = std::to_string(category_) + " ?";
  if (mode_ == BoardMode::kMenu) return kMenu + prompt;
  if (mode_ == BoardMode::kBrief) return kBriefLine + prompt;
  return prompt;
}

void BoardPage::Welcome(Call& call) {
  // Unlike NEW without ALL, this counts the new messages of every usable category, not only the
  // current one.
  int news = 0;
  for (const BoardCategory& category : board_.UsableCategories()) {
    for (const BoardTopic& topic : board_.TopicsWithNews(category.number)) news += topic.messages;
  }
  call.Say("\nWelcome to the " + name_ + " Bulletin Board\n");
  call.Say("You have " + Plural(news, "new message") + " here.\n");
  call.Say("Type HELP for the commands of the board.\n");
  ShowCategoryHeading(call);
}

void BoardPage::ShowCategoryHeading(Call& call) {
  std::optional<BoardCategory> category = board_.Category(category_);
  // A current category that the board does not have prints no heading at all.
  if (category) call.Say(Heading(*category) + "\n");
}

Reply BoardPage::Choose(Call& call, const std::string& choice) {
  if (mode_ != BoardMode::kMenu) return Reply::kBadChoice;
  // std::stoul reads the leading digits, so a choice such as "2x" counts as 2.
  std::size_t number = std::stoul(choice);
  if (number == kMenuLeave) {
    Exit(call);
    return Reply::kDone;
  }
  // 4 picks index 3, "IND"; 0 and 6 and above answer kBadChoice.
  if (number < 1 || number > std::size(kMenuCommands)) return Reply::kBadChoice;
  return Command(call, kMenuCommands[number - 1]);
}

Reply BoardPage::Command(Call& call, const std::string& line) {
  std::string word = Upper(FirstWord(line));
  // Cutting the first word's length off the trimmed line leaves its arguments: "rea 2 new" gives
  // word "REA" and rest "2 new".
  std::string rest = Trim(Trim(line).substr(word.size()));
  if (word == "SET") return Set(call, rest);
  // NEW takes nothing or ALL; "NEW 3" falls through to PostingCommand, which returns kUnknown.
  // "CAT x" ends the same way.
  if (word == "NEW" && (rest.empty() || Upper(rest) == "ALL")) {
    NewMessages(call, !rest.empty());
    return Reply::kDone;
  }
  if (word == "CAT" && rest.empty()) {
    Categories(call);
    return Reply::kDone;
  }
  if (word == "IND") {
    ShowIndex(call, *this);
    return Reply::kDone;
  }
  if (word == "BRO") return Browse(call, *this, rest);
  if (word == "REA") return Read(call, *this, rest);
  if (word == "PRO") return Profile(call, rest);
  return PostingCommand(call, *this, word, rest);
}

void BoardPage::Exit(Call& call) {
  call.Say("Leaving the Bulletin Board.\n");
  // board_.page() is also this page's Number(), the GuildHouse page the board was opened from.
  call.GoTo(board_.page());
}

void BoardPage::Help(Call& call) {
  call.Say(
      "Commands of the Bulletin Board:\n"
      "  SET n        go to category n\n"
      "  NEW          the topics of this category with new messages\n"
      "  NEW ALL      the same for every category\n"
      "  IND          the index of all topics\n"
      "  CAT          the list of the categories\n"
      "  BRO          read the new messages of every category; NOR reads without\n"
      "               stopping, CAT=a-b only categories a to b\n"
      "  REA t what   read topic t (t-u, ALL) of this category: what is NEW, ALL, LAST,\n"
      "               n or n-m (message numbers), DAT<yymmdd (also = and >) or\n"
      "               AUT=address; MAR only topics you wrote in; NOR, CAT=a-b as above\n"
      "  REP t        reply to topic t\n"
      "  STA          start a new topic\n"
      "  SEND         send a message by OV Mail\n"
      "  IGN t        ignore topic t (t-u) now; IGN t PER for good\n"
      "  PRO NON      plain prompts; PRO MEN shows the menu, PRO BRI the commands\n"
      "  EXI          back to the GuildHouse\n");
}

Reply BoardPage::Set(Call& call, const std::string& argument) {
  // The IsNumber check comes before std::stoi, so stoi only ever sees a number.
  if (!IsNumber(argument)) {
    call.Say("Enter SET and a category number; CAT lists them.\n");
    return Reply::kDone;
  }
  std::optional<BoardCategory> category = board_.Category(std::stoi(argument));
  // An unknown category and one the member may not use get different answers; only a category that
  // passes both tests becomes current.
  if (!category) {
    call.Say("No Category " + std::to_string(std::stoi(argument)) + " on this board.\n");
  } else if (!board_.MayUse(*category)) {
    call.Say("Category " + std::to_string(category->number) + " not Available\n");
  } else {
    category_ = category->number;
    ShowCategoryHeading(call);
  }
  return Reply::kDone;
}

// With ALL, two categories holding 3 and 1 new messages give "New messages: 4 in 2 categories.";
// without ALL only the current category is scanned and the last line counts its topics. Categories
// without news are skipped and not counted.
void BoardPage::NewMessages(Call& call, bool allCategories) {
  int messages = 0;
  int topics = 0;
  int categories = 0;
  for (const BoardCategory& category : board_.UsableCategories()) {
    if (!allCategories && category.number != category_) continue;
    std::vector<BoardTopic> news = board_.TopicsWithNews(category.number);
    if (news.empty()) continue;
    int inCategory = 0;
    for (const BoardTopic& topic : news) inCategory += topic.messages;
    if (allCategories) {
      call.Say(Heading(category) + ": " + Plural(inCategory, "new message") + "\n");
    }
    for (const BoardTopic& topic : news) call.Say(NewsLine(topic));
    messages += inCategory;
    topics += static_cast<int>(news.size());
    ++categories;
  }
  if (messages == 0) {
    call.Say(allCategories
                 ? "There are no new messages on this board.\n"
                 : "There are no new messages in Category " + std::to_string(category_) + ".\n");
  } else if (allCategories) {
    call.Say("New messages: " + std::to_string(messages) + " in " + std::to_string(categories) +
             (categories == 1 ? " category.\n" : " categories.\n"));
  } else {
    call.Say("Topics with new messages: " + std::to_string(topics) + ".\n");
  }
}

void BoardPage::Categories(Call& call) {
  call.Say("Categories of the " + name_ + " Bulletin Board\n");
  // Lists all of the board's categories, not only the usable ones; SET turns away those the member
  // may not use.
  for (const BoardCategory& category : board_.Categories()) {
    char number[8];
    // "%2d" right-aligns the number in two columns, so the names line up through category 99.
    std::snprintf(number, sizeof number, "%2d", category.number);
    call.Say(std::string(number) + "  " + category.name + "\n");
  }
  call.Say("Use SET and a number to change the category.\n");
}

Reply BoardPage::Profile(Call& call, const std::string& argument) {
  std::string mode = Upper(argument);
  // Any word other than MEN, BRI or NON leaves the mode unchanged.
  BoardMode wanted = BoardMode::kNone;
  if (mode == "MEN") {
    wanted = BoardMode::kMenu;
  } else if (mode == "BRI") {
    wanted = BoardMode::kBrief;
  } else if (mode != "NON") {
    call.Say(
        "Enter PRO NON for plain prompts, PRO MEN for the menu or PRO BRI for the commands.\n");
    return Reply::kDone;
  }
  // mode_ changes even when board_.SetMode fails to keep it, so the new prompt lasts for this
  // call; the message tells the member which case happened.
  mode_ = wanted;
  call.Say(board_.SetMode(wanted) ? "Your board profile is changed.\n"
                                  : "Your board profile is changed for this call only.\n");
  ShowCategoryHeading(call);
  return Reply::kDone;
}

}  // namespace quillon::orviad
