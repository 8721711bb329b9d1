/*
 * Serves the product index at page 15 and loads it from "[product]" seed records into the
 * product_index table. Choice 1 of the page prints a header and a rule, then the lines from
 * ProductIndexLines. That function joins each product with a GuildHouse on the same page, so the
 * GuildHouse's name replaces the stored description. ProductLine lays each line out in fixed
 * columns.
 */
#include "core/product_pages.h"

#include <cstdio>

#include "core/call.h"
#include "core/database.h"
#include "core/seed.h"
#include "core/text.h"

namespace quillon::orviad {
namespace {

constexpr std::size_t kMnemonicLength = 12;

// A product line: the page in columns 1-3 with leading zeros, column 4 for the caller's
// new-item mark, the mnemonic from column 6, the description from column 19.
std::string ProductLine(std::int64_t page, const std::string& mnemonic,
                        const std::string& description) {
  char number[16];
  // With page 7 and mnemonic "NEWS" the line starts "007", then two blanks for columns 4 and 5,
  // then "NEWS" padded with blanks to 13 characters for columns 6 to 18, then the description.
  std::snprintf(number, sizeof number, "%03lld", static_cast<long long>(page));
  std::string name = mnemonic.substr(0, kMnemonicLength);
  name.resize(kMnemonicLength + 1, ' ');
  return std::string(number) + "  " + name + description;
}

class ProductIndexPage : public Page {
 public:
  std::string Number() const override { return "15"; }

  void Welcome(Call& call) override {
    call.Say(
        "\nWelcome to the Orvia Product Index\n"
        "Every service of Orvia with the page that leads to it.\n\n"
        " 1  List the products\n\n"
        "Enter a choice, M and a page number, or BYE.\n");
  }

  Reply Choose(Call& call, const std::string& choice) override {
    if (std::stoul(choice) != 1) return Reply::kBadChoice;
    call.Say("\nPg#  Mnemonic     Product description\n");
    call.Say(std::string(60, '-') + "\n");
    for (const std::string& line : ProductIndexLines(call.db())) call.Say(line + "\n");
    call.Say("\n");
    return Reply::kDone;
  }

  Reply Command(Call&, const std::string&) override { return Reply::kUnknown; }
};

}  // namespace

bool ProductPages::CreateSchema(Database& db) {
  return db.Exec(
      "CREATE TABLE IF NOT EXISTS product_index(page INTEGER PRIMARY KEY "
      "CHECK(page BETWEEN 1 AND 999), mnemonic TEXT NOT NULL, description TEXT NOT NULL)");
}

bool ProductPages::OwnsSeedKind(const std::string& kind) const {
  return kind == "product";
}

bool ProductPages::StoreSeed(Database& db, const SeedRecord& r, std::string& error) {
  // A missing description is stored empty. A page that Number cannot read comes back as -1, which
  // the CHECK on page rejects; the primary key likewise rejects a page that is already stored.
  return Require(r, {"page", "mnemonic"}, error) &&
         db.Prepare("INSERT INTO product_index(page, mnemonic, description) VALUES(?,?,?)")
             .Bind(1, Number(r, "page"))
             .Bind(2, Upper(Field(r, "mnemonic")))
             .Bind(3, Field(r, "description"))
             .Run();
}

std::unique_ptr<Page> ProductPages::Open(Call&, const std::string& number) {
  if (number != "15") return nullptr;
  return std::make_unique<ProductIndexPage>();
}

std::vector<std::string> ProductIndexLines(Database& db) {
  // A GuildHouse is described by its name, as its welcome gives it.
  Statement query = db.Prepare(
      "SELECT p.page, p.mnemonic, COALESCE(g.name, p.description) FROM product_index p "
      "LEFT JOIN guildhouses g ON g.page = CAST(p.page AS TEXT) ORDER BY p.page");
  std::vector<std::string> lines;
  while (query.Step()) lines.push_back(ProductLine(query.Int(0), query.Text(1), query.Text(2)));
  return lines;
}

}  // namespace quillon::orviad
