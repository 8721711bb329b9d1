/*
 * Builds the service's own menu pages. MenuPages::Open answers page 1 with a fixed list of four
 * choices and page 400 with one choice for each row of the guildhouses table. It returns nullptr
 * for every other number, so that number is offered to the modules added after it. Each page is a
 * MenuPage that numbers its choices from 1 and, on a chosen number, sends the call to that
 * choice's page.
 */
#include "core/menu_pages.h"

#include <string>
#include <vector>

#include "core/call.h"
#include "core/database.h"

namespace quillon::orviad {
namespace {

struct MenuChoice {
  std::string title;
  std::string page;
};

// A page that lists choices, each leading to another page.
class MenuPage : public Page {
 public:
  MenuPage(std::string number, std::string title, std::vector<MenuChoice> choices)
      : number_(std::move(number)), title_(std::move(title)), choices_(std::move(choices)) {}

  std::string Number() const override { return number_; }

  void Welcome(Call& call) override {
    call.Say("\nWelcome to " + title_ + "\n\n");
    for (std::size_t i = 0; i < choices_.size(); ++i) {
      std::string number = std::to_string(i + 1);
      // Pads the choice number to two characters, so choice 4 of the main menu prints as " 4  OV
      // Mail (page 200)"; from 10 on no padding is added.
      call.Say(std::string(number.size() < 2 ? 2 - number.size() : 0, ' ') + number + "  " +
               choices_[i].title + " (page " + choices_[i].page + ")\n");
    }
    call.Say("\nEnter a choice, M and a page number, or BYE.\n");
  }

  Reply Choose(Call& call, const std::string& choice) override {
    std::size_t index = std::stoul(choice);
    // Choices are numbered from 1, so choice 1 is choices_[0]; 0, or a number past the last
    // choice, is refused.
    if (index < 1 || index > choices_.size()) return Reply::kBadChoice;
    call.GoTo(choices_[index - 1].page);
    return Reply::kDone;
  }

  Reply Command(Call&, const std::string&) override { return Reply::kUnknown; }

 private:
  std::string number_;
  std::string title_;
  std::vector<MenuChoice> choices_;
};

std::vector<MenuChoice> GuildHouseChoices(Database& db) {
  std::vector<MenuChoice> choices;
  // Pages are cast to integers to sort by number rather than text, so "99" comes before "400";
  // each row gives the name as the title and the page as the target.
  Statement query = db.Prepare("SELECT page, name FROM guildhouses ORDER BY CAST(page AS INTEGER)");
  while (query.Step()) choices.push_back(MenuChoice{query.Text(1), query.Text(0)});
  return choices;
}

}  // namespace

std::unique_ptr<Page> MenuPages::Open(Call& call, const std::string& number) {
  if (number == "1") {
    return std::make_unique<MenuPage>(number, "Orvia, the Main Menu",
                                      std::vector<MenuChoice>{
                                          {"GuildHouse Directory", "400"},
                                          {"File Transfer Area", "88"},
                                          {"Suggestion Box", "98"},
                                          {"OV Mail", "200"},
                                      });
  }
  if (number == "400") {
    return std::make_unique<MenuPage>(number, "the GuildHouse Directory",
                                      GuildHouseChoices(call.db()));
  }
  return nullptr;
}

}  // namespace quillon::orviad
