/*
 * Ties the modules to one database. The constructor opens it, creates the world's tables and then
 * each module's, and fills them from the seed file only when the world is not yet seeded. Any
 * failure leaves its message in error_, which Ok reports. Page numbers, GuildHouse choices and
 * page commands are offered to the modules in the order they were added, and the first module that
 * takes one serves it.
 */
#include "core/service.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/account_pages.h"
#include "core/board_pages.h"
#include "core/guildhouse_pages.h"
#include "core/library_pages.h"
#include "core/library_uploads.h"
#include "core/mail_pages.h"
#include "core/menu_pages.h"
#include "core/product_pages.h"
#include "core/seed.h"
#include "core/suggestion_pages.h"
#include "core/transfer_pages.h"
#include "core/world.h"

namespace quillon::orviad {

// The modules are added before the database is checked, so the list is the same whether or not the
// constructor stops early. MenuPages comes first, so it is asked first for every page.
Service::Service(const std::string& dbPath, const std::string& seedPath) : db_(dbPath) {
  modules_.push_back(std::make_unique<MenuPages>());
  modules_.push_back(std::make_unique<GuildHousePages>());
  modules_.push_back(std::make_unique<TransferPages>());
  modules_.push_back(std::make_unique<SuggestionPages>());
  modules_.push_back(std::make_unique<BoardPages>());
  modules_.push_back(std::make_unique<LibraryPages>());
  modules_.push_back(std::make_unique<LibraryUploads>());
  modules_.push_back(std::make_unique<MailPages>());
  modules_.push_back(std::make_unique<ProductPages>());
  modules_.push_back(std::make_unique<AccountPages>());
  if (!db_.Ok()) {
    error_ = "cannot open database " + dbPath + ": " + db_.Error();
    return;
  }
  if (!CreateWorldSchema(db_)) {
    error_ = "cannot create the tables in " + dbPath + ": " + db_.Error();
    return;
  }
  for (auto& module : modules_) {
    if (!module->CreateSchema(db_)) {
      error_ = "cannot create the tables in " + dbPath + ": " + db_.Error();
      return;
    }
  }
  if (!WorldIsSeeded(db_)) Seed(seedPath);
}

Service::~Service() = default;

bool Service::Seed(const std::string& seedPath) {
  std::ifstream in(seedPath, std::ios::binary);
  if (!in) {
    error_ = "cannot read the seed file " + seedPath;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<SeedRecord> records;
  std::string problem;
  if (!ParseSeed(text.str(), records, problem) ||
      !LoadSeedRecords(db_, records, modules_, problem)) {
    error_ = seedPath + ": " + problem;
    return false;
  }
  return true;
}

std::unique_ptr<Call> Service::Answer(double now, CallOptions options) {
  return std::make_unique<Call>(*this, now, std::move(options));
}

std::unique_ptr<Page> Service::OpenPage(Call& call, const std::string& number) {
  for (auto& module : modules_) {
    if (auto page = module->Open(call, number)) return page;
  }
  return nullptr;
}

bool Service::GuildHouseChoice(Call& call, const std::string& page, int choice) {
  return std::any_of(modules_.begin(), modules_.end(), [&](const auto& module) {
    return module->GuildHouseChoice(call, page, choice);
  });
}

bool Service::PageCommand(Call& call, const std::string& line) {
  return std::any_of(modules_.begin(), modules_.end(),
                     [&](const auto& module) { return module->PageCommand(call, line); });
}

}  // namespace quillon::orviad
