// The stand-in Orvia service: its stored world and the calls it answers.
//
//   Service service("orviad.db", "orvia_world.seed");   // or ":memory:" for tests
//   if (!service.Ok()) report service.Error();
//   std::unique_ptr<Call> call = service.Answer(now, options);
//
// On first start (a database without a world) the tables are created and filled from the
// seed file; later starts use what the database holds, including what earlier calls stored.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/call.h"
#include "core/call_options.h"
#include "core/database.h"
#include "core/dialogue.h"

namespace quillon::orviad {

class Service {
 public:
  Service(const std::string& dbPath, const std::string& seedPath);
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }

  // A new call, connected at time `now`.
  std::unique_ptr<Call> Answer(double now, CallOptions options = {});

  Database& db() { return db_; }
  // The page `number` from whichever module owns it; nullptr when none does.
  std::unique_ptr<Page> OpenPage(Call& call, const std::string& number);
  // Choice `choice` of the GuildHouse page `page`, from whichever module serves it; false
  // when none does.
  bool GuildHouseChoice(Call& call, const std::string& page, int choice);
  // A command that works at every page, from whichever module takes it; false when none does.
  bool PageCommand(Call& call, const std::string& line);

 private:
  bool Seed(const std::string& seedPath);

  Database db_;
  std::vector<std::unique_ptr<Module>> modules_;
  std::string error_;
};

}  // namespace quillon::orviad
