/*
 * Parses the --search, --export and --from options out of the command line and runs the one
 * chosen. A search parses the query, narrows the sources, asks the index for hits and prints one
 * tab-separated line per hit. An export narrows the sources by --from and writes them as mbox or
 * Maildir. TakeSearchCommand fills the command that RunSearchCommand then reads.
 */
#include "search/search_command.h"

#include "search/message_export.h"
#include "search/search_index.h"
#include "settings/guildhouse_table.h"
#include "ui/text_utils.h"

namespace quillon::search {
namespace {

constexpr int kDone = 0;
constexpr int kBadUse = 1;
constexpr int kFailed = 4;

// Takes the value of option `name` at arguments[i] ("--name VALUE" or "--name=VALUE").
bool TakeValue(std::vector<std::string>& arguments, size_t i, const std::string& name,
               std::string& value, bool& taken, std::string& error) {
  // Returns true with taken false when the argument is some other option; returns false only when
  // the bare option stands last with no value.
  const std::string& argument = arguments[i];
  taken = false;
  if (argument == name) {
    if (i + 1 >= arguments.size()) {
      error = name + " needs a value";
      return false;
    }
    value = arguments[i + 1];
    // Both the option and its value leave the list, so index i now holds the argument after them.
    arguments.erase(arguments.begin() + static_cast<long>(i),
                    arguments.begin() + static_cast<long>(i) + 2);
    taken = true;
  } else if (argument.starts_with(name + "=")) {
    value = argument.substr(name.size() + 1);
    arguments.erase(arguments.begin() + static_cast<long>(i));
    taken = true;
  }
  return true;
}

// The GuildHouse of a found message, as the results show it.
std::string PlaceName(const Source& source) {
  return ui::Trim(settings::GuildHouses.Entry(source.Entry).Name);
}

int RunSearch(const SearchCommand& command, std::string& output, std::string& errors) {
  SearchQuery query;
  std::string error;
  if (!ParseQuery(command.Query, query, error)) {
    errors = "quil: " + error + "\n";
    return kBadUse;
  }
  std::vector<Source> sources = AllSources();
  if (!SelectSources(query.Within, sources, error)) {
    errors = "quil: " + error + "\n";
    return kBadUse;
  }
  SearchIndex index;
  std::vector<Hit> hits;
  if (!index.Search(query, sources, hits, SIZE_MAX)) {
    errors = "quil: " + index.Problem() + "\n";
    return kFailed;
  }
  for (const Hit& hit : hits) {
    // Each line gives the file and header line, the GuildHouse name, the subject, the author's
    // first word, the date and the matching line; all but the file name and the date are converted
    // to UTF-8.
    std::string author = hit.Author;
    output += hit.Place.Name + ":" + std::to_string(hit.FirstLine) + "\t" +
              ToUtf8(PlaceName(hit.Place)) + "\t" + ToUtf8(hit.Subject) + "\t" +
              ToUtf8(ui::NextWord(author)) + "\t" + hit.Date + "\t" +
              ToUtf8(MatchingLine(hit, query.Terms)) + "\n";
  }
  // The count goes to the error text, so the output holds only result lines.
  errors =
      std::to_string(hits.size()) + (hits.size() == 1 ? " message" : " messages") + " found.\n";
  return kDone;
}

int RunExport(const SearchCommand& command, std::string& output, std::string& errors) {
  std::vector<Source> sources = AllSources();
  std::string error;
  if (!SelectSources(command.From, sources, error)) {
    errors = "quil: " + error + "\n";
    return kBadUse;
  }
  ExportCounts counts;
  if (!ExportSources(sources, command.Format, command.Target, counts, error)) {
    errors = "quil: " + error + "\n";
    return kFailed;
  }
  output = ExportSummary(counts) + "\n";
  return kDone;
}

}  // namespace

bool TakeSearchCommand(std::vector<std::string>& arguments, SearchCommand& command,
                       std::string& error) {
  // i moves on only past arguments left in place; a taken option was erased, so the same i is
  // looked at again.
  for (size_t i = 0; i < arguments.size();) {
    std::string value;
    bool taken = false;
    if (!TakeValue(arguments, i, "--search", value, taken, error)) return false;
    if (taken) {
      command.What = SearchCommand::Kind::Search;
      command.Query = value;
      continue;
    }
    if (!TakeValue(arguments, i, "--from", value, taken, error)) return false;
    if (taken) {
      command.From = value;
      continue;
    }
    if (!TakeValue(arguments, i, "--export", value, taken, error)) return false;
    if (taken) {
      command.What = SearchCommand::Kind::Export;
      if (!MailFormatNamed(value, command.Format)) {
        error = "--export takes mbox or maildir, not \"" + value + "\"";
        return false;
      }
      // Once --export and its format are erased, arguments[i] is the next argument, which must be
      // the target and not another option.
      if (i >= arguments.size() || arguments[i].empty() || arguments[i].starts_with("--")) {
        error = "--export " + value + " needs the file or folder to export into";
        return false;
      }
      command.Target = arguments[i];
      arguments.erase(arguments.begin() + static_cast<long>(i));
      continue;
    }
    ++i;
  }
  // --from is checked after the whole list, so where it stands relative to --export does not
  // matter.
  if (!command.From.empty() && command.What != SearchCommand::Kind::Export) {
    error = "--from goes with --export";
    return false;
  }
  return true;
}

int RunSearchCommand(const SearchCommand& command, std::string& output, std::string& errors) {
  output.clear();
  errors.clear();
  // A command whose What is still None runs as an export.
  return command.What == SearchCommand::Kind::Search ? RunSearch(command, output, errors)
                                                     : RunExport(command, output, errors);
}

}  // namespace quillon::search
