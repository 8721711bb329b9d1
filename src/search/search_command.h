// The search and the export from the command line, for scripts and cron:
//
//   quil --search "QUERY"                       the messages found, one a line
//   quil --export mbox FILE [--from WHICH]      every message into an mbox file
//   quil --export maildir DIR [--from WHICH]    every message into a Maildir folder
//
// WHICH is a GuildHouse's letter or a part of its name, or "mail"; all by default. The run reads
// QUILLON.CFG for the GuildHouses and never writes it.
#pragma once

#include <string>
#include <vector>

#include "search/mail_folders.h"

namespace quillon::search {

struct SearchCommand {
  enum class Kind { None, Search, Export };
  Kind What = Kind::None;
  std::string Query;
  MailFormat Format = MailFormat::Mbox;
  std::string Target;  // a host path
  std::string From;
};

// Takes "--search QUERY" or "--export FORMAT TARGET [--from WHICH]" (also "--search=QUERY")
// out of the arguments. False, with the error, on a bad use.
bool TakeSearchCommand(std::vector<std::string>& arguments, SearchCommand& command,
                       std::string& error);

// Runs the command in the work directory, after the configuration was read: the results or the
// summary for standard output, problems for standard error. The exit status: 0 done, 1 a query
// or a choice that cannot be understood, 4 the index or the export failed.
int RunSearchCommand(const SearchCommand& command, std::string& output, std::string& errors);

}  // namespace quillon::search
