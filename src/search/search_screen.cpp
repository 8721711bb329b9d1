/*
 * Runs the full-screen search. SearchScreen edits the query line, and RunQuery parses it, narrows
 * the sources by in: and calls SearchIndex::Search while showing indexing progress. BrowseResults
 * then shows the hits in a scrolling list and opens the chosen one in the off-line reader or the
 * file reader. Results keeps the query, the hits, the ListView and the matching lines, read
 * lazily, so a hit's file is read only when its row is drawn. After a reader returns, the frame
 * and the list are drawn again in full.
 */
#include "search/search_screen.h"

#include <optional>
#include <vector>

#include "board/topic_list.h"
#include "mail/offline_reader.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "search/search_index.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"
#include "ui/colours.h"
#include "ui/field_editors.h"
#include "ui/get_key.h"
#include "ui/help_lines.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/text_utils.h"
#include "util/file_reader.h"
#include "util/list_view.h"
#include "util/util_state.h"

namespace quillon::search {
namespace {

namespace scan = platform::scan;

constexpr int kQueryRow = 3;
constexpr int kHeadingRow = 4;
// Row r of the list is drawn at kListTop - 1 + r, so r = 1 lands on row 5, under the headings.
constexpr int kListTop = 5;  // the list view draws from row 3 of its window: two rows lower
constexpr int kQueryWidth = 64;
// The index stops at this many hits, and RunQuery tells the user when the cap is reached.
constexpr size_t kMostHits = 5000;
// Columns of the results list.
constexpr int kPlaceColumn = 1, kPlaceWidth = 13;
constexpr int kTopicColumn = 15, kTopicWidth = 20;
constexpr int kAuthorColumn = 36, kAuthorWidth = 10;
constexpr int kDateColumn = 47, kDateWidth = 6;
constexpr int kLineColumn = 54, kLineWidth = 27;

struct Results {
  SearchQuery Query;
  std::vector<Hit> Hits;
  // Indexed by hit number minus one; RunQuery sizes it to the hits, and LineOf fills an entry on
  // its first use.
  std::vector<std::optional<std::string>> Lines;  // the matching lines read so far
  util::ListView View;

  // k counts from 1, as ListView lines do: k = 3 reads Hits[2]. A hit's file is read only the
  // first time its line is asked for.
  const std::string& LineOf(int64_t k) {
    std::optional<std::string>& line = Lines[static_cast<size_t>(k - 1)];
    if (!line) line = ui::Trim(MatchingLine(Hits[static_cast<size_t>(k - 1)], Query.Terms));
    return *line;
  }
};

int Rows() {
  return ui::state.ScreenRows;
}

std::string PlaceName(const Source& source) {
  std::string name = ui::Trim(settings::GuildHouses.Entry(source.Entry).Name);
  return source.Archive ? name + " (archive)" : name;
}

void DrawFrame(const std::string& query) {
  ui::ClearScreenWithBanner();
  ui::WriteAt(2, 1, ui::Colour(ui::kHeadingColour),
              ui::PadRight("Search all messages: every GuildHouse, the mail and the archives", 80));
  ui::MoveCursorAbsolute(2, kQueryRow);
  ui::state.LeftMargin = 2;
  ui::state.FieldCount = 0;
  ui::FormLabel("Search for:", ui::PadRight(query, kQueryWidth));
  const uint8_t heading = ui::Colour(ui::kHeadingColour);
  ui::WriteAt(kHeadingRow, kPlaceColumn, heading, "GuildHouse");
  ui::WriteAt(kHeadingRow, kTopicColumn, heading, "Topic");
  ui::WriteAt(kHeadingRow, kAuthorColumn, heading, "Author");
  ui::WriteAt(kHeadingRow, kDateColumn, heading, "Date");
  ui::WriteAt(kHeadingRow, kLineColumn, heading, "Line found");
  ui::PutRepeated(80, 196, Rows() - 3, 1, ui::Colour(ui::kFrameColour));
  ui::BeginBottomHelp(3);
  ui::BottomHelpItem("Esc", "Exit");
  ui::BottomHelpItem("Enter", "Search / Read");
  ui::BottomHelpItem("\x18/\x19", "Choose a message");
  ui::BottomHelpItem("word*", "Words beginning so");
  ui::BottomHelpItem("\"a b\"", "Phrase");
  ui::BottomHelpItem("author:", "Author");
  ui::BottomHelpItem("in:", "GuildHouse or mail");
  ui::BottomHelpItem("since:", "From YYMMDD");
  ui::BottomHelpItem("until:", "To YYMMDD");
}

void DrawRow(Results& results, int64_t k, int r) {
  const int row = kListTop - 1 + r;
  const bool current = k == results.View.CurrentLine();
  const uint8_t colour = ui::Colour(current ? ui::kSelectedColour : ui::kListColour);
  // Rows past the last hit are blanked, so no text from an earlier list is left behind.
  if (k < 1 || k > static_cast<int64_t>(results.Hits.size())) {
    ui::WriteAt(row, 1, ui::Colour(ui::kNormalColour), std::string(80, ' '));
    return;
  }
  const Hit& hit = results.Hits[static_cast<size_t>(k - 1)];
  std::string author = hit.Author;
  std::string text = ui::PadRight(PlaceName(hit.Place), kPlaceWidth) + " " +
                     ui::PadRight(hit.Subject, kTopicWidth) + " " +
                     ui::PadRight(ui::NextWord(author), kAuthorWidth) + " " +
                     ui::PadRight(hit.Date, kDateWidth) + " " +
                     ui::PadRight(results.LineOf(k), kLineWidth);
  ui::WriteAt(row, kPlaceColumn, colour, text);
}

// The current message's line in full, below the list.
void DrawCurrentLine(Results& results) {
  std::string line =
      results.Hits.empty() ? std::string() : results.LineOf(results.View.CurrentLine());
  ui::WriteAt(Rows() - 4, 1, ui::Colour(ui::kTextColour), ui::PadRight(line, 80));
}

void DrawList(Results& results) {
  // Draws Height rows, starting with the line after TopLine.
  for (int r = 1; r <= results.View.Height; ++r) DrawRow(results, results.View.TopLine + r, r);
  DrawCurrentLine(results);
}

void ShowIndexing(const std::string& file, int64_t done, int64_t size) {
  // The last file and percent shown are static, so the status line is rewritten and flushed only
  // when the whole percent or the file changes. A size of 0 shows 100; 30000 of 120000 bytes shows
  // 25.
  static std::string shownFile;
  static int64_t shown = -1;
  int64_t percent = size > 0 ? done * 100 / size : 100;
  if (percent == shown && file == shownFile) return;
  shown = percent;
  shownFile = file;
  ui::ShowStatus("Indexing " + file + " " + ui::IntToText(percent) + "%");
  platform::Current().Flush();
}

// Opens the message: a message base in the off-line reader, an archive in the file reader.
void OpenHit(const Hit& hit) {
  if (hit.Place.Archive) {
    // Set for the file reader, then cleared so that later calls start at the top.
    util::state.ReaderStartLine = hit.FirstLine;
    util::FileReader(hit.Place.Name, "");
    util::state.ReaderStartLine = 0;
    return;
  }
  // The reader works on settings::state.CurrentGuildHouse, so it is pointed at the hit's entry and
  // restored afterwards. The topic list is loaded around the reading for a GuildHouse base but not
  // for the mail.
  const int saved = settings::state.CurrentGuildHouse;
  settings::state.CurrentGuildHouse = hit.Place.Entry;
  const bool board = hit.Place.Entry != settings::kMailEntry;
  if (board) board::LoadTopicList();
  mail::ReadMessagesOffline(false, hit.Number);
  if (board) board::FreeTopicList();
  settings::state.CurrentGuildHouse = saved;
}

// The results until Esc.
void BrowseResults(Results& results, const std::string& query) {
  results.View = util::ListView{};
  results.View.Height = Rows() - 9;
  results.View.LineCount = static_cast<int64_t>(results.Hits.size());
  DrawList(results);
  for (;;) {
    ui::state.HelpTopic = kSearchHelpTopic;
    ui::state.HelpItem = 1;
    uint8_t key = ui::GetKey();
    if (key == ui::kEsc) return;
    if (key == ui::kEnter) {
      // RunQuery returns false when there are no hits, so a current hit always exists here.
      OpenHit(results.Hits[static_cast<size_t>(results.View.CurrentLine() - 1)]);
      DrawFrame(query);
      DrawList(results);
      continue;
    }
    // Other non-zero keys are ignored; a zero key is an extended key, whose code comes from
    // ReadKeyCode.
    if (key != 0) continue;
    const int64_t before = results.View.CurrentLine();
    util::ListRedraw redraw = util::ListRedraw::kNothing;
    if (!util::MoveInList(results.View, ui::ReadKeyCode(), redraw)) continue;
    // When the list did not scroll, only the old and the new current rows are drawn; the old one
    // is at its distance from TopLine.
    if (redraw == util::ListRedraw::kNothing) {
      DrawRow(results, before, static_cast<int>(before - results.View.TopLine));
      DrawRow(results, results.View.CurrentLine(), results.View.CursorRow);
    } else {
      DrawList(results);
    }
    DrawCurrentLine(results);
  }
}

// Runs the query; false, after telling the user, when nothing can be shown.
bool RunQuery(const std::string& text, Results& results) {
  std::string error;
  // The query is typed in code page 437 but the index holds UTF-8 words, so it is converted before
  // parsing.
  if (!ParseQuery(platform::Cp437ToUtf8(text), results.Query, error)) {
    ui::MessageBox(error);
    return false;
  }
  // in: only narrows the sources searched here; Update still forgets only files missing from
  // AllSources.
  std::vector<Source> sources = AllSources();
  if (!SelectSources(results.Query.Within, sources, error)) {
    ui::MessageBox(error);
    return false;
  }
  ui::ShowStatus("Searching...");
  SearchIndex index;
  if (!index.Search(results.Query, sources, results.Hits, kMostHits, ShowIndexing)) {
    ui::MessageBox(index.Problem());
    return false;
  }
  ui::ShowStatus("");
  // Sized before anything is drawn, since LineOf indexes it without a check.
  results.Lines.assign(results.Hits.size(), std::nullopt);
  if (results.Hits.empty()) {
    ui::MessageBox("No message holds what you searched for.");
    return false;
  }
  if (results.Hits.size() >= kMostHits)
    ui::ShowStatus("First " + ui::IntToText(kMostHits) + " shown");
  return true;
}

}  // namespace

void SearchScreen() {
  std::string query;
  DrawFrame(query);
  for (;;) {
    ui::state.HelpTopic = kSearchHelpTopic;
    ui::state.HelpItem = 0;
    // Editing resumes with the previous query text, so it can be changed and run again; Esc or an
    // exit request leaves the screen.
    uint8_t key = ui::EditScrollingText(query, kQueryWidth, 1, {ui::kEnter, ui::kEsc}, {});
    if (key == ui::kEsc || ui::state.ExitRequested) return;
    // A blank query is ignored without a message.
    if (key != ui::kEnter || ui::Trim(query).empty()) continue;
    Results results;
    if (RunQuery(query, results)) BrowseResults(results, query);
    DrawFrame(query);
  }
}

}  // namespace quillon::search
