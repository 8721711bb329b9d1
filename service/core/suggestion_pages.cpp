/*
 * Serves the suggestion box at page 98, which has no numbered choices and works by two commands.
 * ENTER pushes a text entry whose lines Store writes to the suggestions table under the caller's
 * user and today's service date. LIST prints the caller's own suggestions in the order they were
 * stored.
 */
#include "core/suggestion_pages.h"

#include "core/call.h"
#include "core/database.h"
#include "core/text.h"
#include "core/text_entry.h"

namespace quillon::orviad {
namespace {

class SuggestionPage : public Page {
 public:
  std::string Number() const override { return "98"; }

  void Welcome(Call& call) override {
    call.Say("\nWelcome to the Orvia Suggestion Box\nTell us how we can serve you better.\n\n");
    Help(call);
    call.Say("\n");
  }

  void Help(Call& call) override {
    call.Say(
        "  ENTER   write a suggestion\n"
        "  LIST    read your suggestions\n");
  }

  Reply Choose(Call&, const std::string&) override { return Reply::kBadChoice; }

  Reply Command(Call& call, const std::string& line) override {
    // The first word is upper-cased, so "enter" and "List" work as well.
    std::string word = Upper(FirstWord(line));
    if (word == "ENTER") {
      call.Push(std::make_unique<TextEntry>(Store));
    } else if (word == "LIST") {
      List(call);
    } else {
      return Reply::kUnknown;
    }
    return Reply::kDone;
  }

 private:
  static void Store(Call& call, const std::vector<std::string>& lines) {
    std::string text;
    // Every line, the last one included, ends with "\n", which List relies on to end each
    // suggestion it prints.
    for (const std::string& line : lines) text += line + "\n";
    bool stored = call.db()
                      .Prepare("INSERT INTO suggestions(user_id, entered, body) VALUES(?,?,?)")
                      .Bind(1, call.user())
                      .Bind(2, call.options().today)
                      .Bind(3, text)
                      .Run();
    // The suggestion number shown is the new row's id, the same number List prints.
    call.Say(stored ? "Suggestion " + std::to_string(call.db().LastInsertId()) + " stored.\n"
                    : "Your suggestion could not be stored.\n");
  }

  static void List(Call& call) {
    Statement query = call.db().Prepare(
        "SELECT id, entered, body FROM suggestions WHERE user_id = ? ORDER BY id");
    query.Bind(1, call.user());
    bool any = false;
    while (query.Step()) {
      any = true;
      call.Say("Suggestion " + std::to_string(query.Int(0)) + " of " + query.Text(1) + "\n" +
               query.Text(2));
    }
    // With no rows the loop never runs, so the caller is told the box holds none of theirs.
    if (!any) call.Say("You have no suggestions in the box.\n");
  }
};

}  // namespace

bool SuggestionPages::CreateSchema(Database& db) {
  return db.Exec(
      "CREATE TABLE IF NOT EXISTS suggestions(id INTEGER PRIMARY KEY, user_id TEXT NOT NULL, "
      "entered TEXT NOT NULL, body TEXT NOT NULL)");
}

std::unique_ptr<Page> SuggestionPages::Open(Call&, const std::string& number) {
  if (number != "98") return nullptr;
  return std::make_unique<SuggestionPage>();
}

}  // namespace quillon::orviad
