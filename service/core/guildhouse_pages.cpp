/*
 * Serves GuildHouse pages from the guildhouses table. Open looks a page number up and builds a
 * page with its name and welcome text. At the page, choice 2 loads this GuildHouse's conference
 * for the user and pushes a Conference dialogue when any room is open. Every other choice goes to
 * call.service().GuildHouseChoice, and a false answer from it rejects the choice.
 */
#include "core/guildhouse_pages.h"

#include "core/call.h"
#include "core/conference.h"
#include "core/conference_people.h"
#include "core/database.h"
#include "core/service.h"

namespace quillon::orviad {
namespace {

class GuildHousePage : public Page {
 public:
  GuildHousePage(std::string number, std::string name, std::string welcome)
      : number_(std::move(number)), name_(std::move(name)), welcome_(std::move(welcome)) {}

  std::string Number() const override { return number_; }

  void Welcome(Call& call) override {
    call.Say("\nWelcome to the " + name_ + " GuildHouse\n");
    call.Say(welcome_ + "\n\n");
  }

  // Choice 2 is the GuildHouse's real-time conference; the other choices belong to the
  // modules that serve them (the Bulletin Board is choice 1).
  Reply Choose(Call& call, const std::string& choice) override {
    // Page guarantees one to nine digits, so stoul succeeds and the value fits an int.
    int number = static_cast<int>(std::stoul(choice));
    if (number != 2) {
      return call.service().GuildHouseChoice(call, number_, number) ? Reply::kDone
                                                                    : Reply::kBadChoice;
    }
    ConferenceCrowd crowd = LoadConference(call.db(), number_, call.user());
    if (crowd.rooms.empty()) {
      call.Say("The conference of this GuildHouse has no rooms open.\n");
    } else {
      call.Push(std::make_unique<Conference>(name_, std::move(crowd)));
    }
    return Reply::kDone;
  }
  Reply Command(Call&, const std::string&) override { return Reply::kUnknown; }

 private:
  std::string number_;
  std::string name_;
  std::string welcome_;
};

}  // namespace

std::unique_ptr<Page> GuildHousePages::Open(Call& call, const std::string& number) {
  Statement query = call.db().Prepare("SELECT name, welcome FROM guildhouses WHERE page = ?");
  query.Bind(1, number);
  // An unknown page number yields nullptr, so another module can claim it.
  if (!query.Step()) return nullptr;
  return std::make_unique<GuildHousePage>(number, query.Text(0), query.Text(1));
}

}  // namespace quillon::orviad
