// quil --search and quil --export: the options taken from the command line, the results printed
// for scripts, and the statuses.
#include <gtest/gtest.h>

#include "search/search_command.h"
#include "search/search_fixture.h"

namespace quillon::search {
namespace {

// TakeSearchCommand removes the options it knows from the argument list and leaves the others in
// order. Both "--search value" and "--search=value" are accepted, the format word of --export
// ignores case, --from is taken with --export but is an error with --search, and a list without
// either option succeeds with the kind None.
TEST(SearchCommandOptions, AreTakenOutOfTheArguments) {
  struct Case {
    std::vector<std::string> arguments;
    bool ok;
    SearchCommand::Kind what;
    std::string value;  // the query or the target
    std::vector<std::string> left;
    std::string error;
  };
  using K = SearchCommand::Kind;
  const Case cases[] = {
      {{"--search", "lens brush"}, true, K::Search, "lens brush", {}, ""},
      {{"/NC", "--search=author:x"}, true, K::Search, "author:x", {"/NC"}, ""},
      {{"--export", "mbox", "out.mbox"}, true, K::Export, "out.mbox", {}, ""},
      {{"--export", "MAILDIR", "Mail/orvia", "--from", "B"}, true, K::Export, "Mail/orvia", {}, ""},
      {{"--export", "mh", "x"},
       false,
       K::Export,
       "",
       {},
       "--export takes mbox or maildir, not \"mh\""},
      {{"--export", "mbox"},
       false,
       K::Export,
       "",
       {},
       "--export mbox needs the file or folder to export into"},
      {{"--search"}, false, K::None, "", {}, "--search needs a value"},
      {{"--search", "x", "--from", "A"}, false, K::Search, "x", {}, "--from goes with --export"},
      {{"/V", "--pass", "1"}, true, K::None, "", {"/V", "--pass", "1"}, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    SearchCommand command;
    std::string error;
    EXPECT_EQ(TakeSearchCommand(arguments, command, error), c.ok) << c.arguments[0];
    EXPECT_EQ(error, c.error);
    // On failure only the error text is checked.
    if (!c.ok) continue;
    EXPECT_EQ(command.What, c.what);
    // A search is checked by its query, an export by its target.
    EXPECT_EQ(command.What == K::Search ? command.Query : command.Target, c.value);
    EXPECT_EQ(arguments, c.left);
  }
}

class SearchCommandTest : public SearchTest {};

TEST_F(SearchCommandTest, PrintsOneLineAMessageForScripts) {
  WriteBase("PCPROG", Joined({BoardMessage(2, 1, 1, "KPL20417 [Ada Whitcombe]", "Lens cleaning",
                                           {"Use a soft brush."})}));
  WriteFile("INPUT.TXT",
            "PC Programmers\r\nTopic 8  Message 1 of 1  860101 10:00\r\n"
            "KPL20417 [Ada Whitcombe]\r\nSub: Caf\x82 chat\r\n\r\nA brush.\r\n"
            "----------\r\n");
  SearchCommand command;
  command.What = SearchCommand::Kind::Search;
  command.Query = "brush";
  std::string output, errors;
  EXPECT_EQ(RunSearchCommand(command, output, errors), 0);
  // One tab-separated line per hit: file and line, guild house name, subject converted to UTF-8,
  // author code, date, and the matching text line. The count goes to the error stream, so the
  // output holds hits only.
  EXPECT_EQ(output,
            "PCPROG.MSG:3\tPC Programmers\tLens cleaning\tKPL20417\t870301\tUse a soft brush.\n"
            "INPUT.TXT:2\tPC Programmers\tCaf\xC3\xA9 chat\tKPL20417\t860101\tA brush.\n");
  EXPECT_EQ(errors, "2 messages found.\n");
  command.Query = "since:999999";
  // A query that cannot be read gives status 1, no output and the reason on the error stream.
  EXPECT_EQ(RunSearchCommand(command, output, errors), 1);
  EXPECT_EQ(output, "");
  EXPECT_NE(errors.find("is not a date"), std::string::npos);

  command = SearchCommand{};
  command.What = SearchCommand::Kind::Export;
  command.Target = Host("OUT.MBX");
  // With no target restriction the export takes every source: here one board message and one
  // archived message, and no mail.
  EXPECT_EQ(RunSearchCommand(command, output, errors), 0);
  EXPECT_EQ(output, "2 messages exported, 0 already there.\n");
  command.From = "knitting";
  // A --from value that selects no source gives status 1.
  EXPECT_EQ(RunSearchCommand(command, output, errors), 1);
  command.From = "";
  command.Target = Host("NO/SUCH/DIR");
  // A target whose folder does not exist gives status 4.
  EXPECT_EQ(RunSearchCommand(command, output, errors), 4);
  EXPECT_NE(errors.find("cannot be opened for the export"), std::string::npos);
}

}  // namespace
}  // namespace quillon::search
