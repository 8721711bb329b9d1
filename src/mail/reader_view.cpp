// The reader's screen: the location line, the message counter, the window and its continuation
// marks, the separator row with the library's option, the key help.
#include "board/topic_list.h"
#include "mail/download_estimate.h"
#include "mail/message_base_reader.h"
#include "mail/reader_run.h"
#include "platform/platform.h"
#include "settings/config_record.h"
#include "ui/colours.h"
#include "ui/dates.h"
#include "ui/help_lines.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/screen.h"
#include "ui/text_utils.h"

namespace quillon::mail {
namespace {

// The rule's character is drawn across the separator row, rows - 3.
constexpr int kColumns = 80;
constexpr int kSaveColumn = 76;
constexpr int kStatusColumn = 10;
constexpr int kStatusWidth = 65;
constexpr char kRule = '\xC4';
const std::string kContinued = "(cont'd)";
// Blanks of the same width as "(cont'd)", so an erased continuation mark leaves no trace.
const std::string kNoMark(kContinued.size(), ' ');

int Rows() {
  return ui::state.ScreenRows;
}

// Both modes give eleven items. The empty item in library mode makes up for its two keys, so Print
// and the later items keep their places.
void DrawKeyHelp(const ReaderRun& run) {
  ui::BeginBottomHelp(3);
  ui::BottomHelpItem("Esc", "Exit");
  ui::BottomHelpItem(ui::kUpDownKeys, "Scroll this message");
  ui::BottomHelpItem("\x1B/\x1A", "View other messages");
  if (run.Library()) {
    ui::BottomHelpItem("K", "KEEP");
    ui::BottomHelpItem("D", "DOWNLOAD");
    ui::BottomHelpItem("", "");
  } else {
    ui::BottomHelpItem(" R", "Reply");
    ui::BottomHelpItem("^L", "Address list");
    ui::BottomHelpItem(" F", "Forward");
  }
  ui::BottomHelpItem(" P", "Print");
  ui::BottomHelpItem(" S", "Save normal");
  ui::BottomHelpItem("^S", "Save special");
  ui::BottomHelpItem(" /", "Search");
  ui::BottomHelpItem(" N", "Search again");
}

// Line k of the message in view, or an empty line where the message has none.
std::string LineOfMessage(const ReaderRun& run, int32_t k) {
  // Excludes the header line h and anything at or past e. Library mode reads lines h + 1..h + 3
  // through this for the download estimate.
  return k > run.Bounds.h && k < run.Bounds.e ? MessageLine(k) : std::string();
}

std::string LocationText(const ReaderRun& run) {
  switch (run.Mode) {
    case ReaderMode::BulletinBoard: {
      std::string s = "/" + board::FindTopic(run.Topic.category, run.Topic.topic).name;
      if (board::IsCategoryNumber(run.Topic.category)) {
        const std::string& name =
            board::topics.CategoryNames[static_cast<size_t>(run.Topic.category)];
        // The category name is cut so that it, plus "/" and the topic name, fits the 80 columns.
        return name.substr(0, kColumns - s.size()) + s;
      }
      return "Unknown category" + s;
    }
    case ReaderMode::Library: {
      const settings::ConfigRecord& config = settings::Config;
      return DownloadEstimate(
          LineOfMessage(run, run.Bounds.h + 1), LineOfMessage(run, run.Bounds.h + 2),
          LineOfMessage(run, run.Bounds.h + 3), ui::Today(),
          DownloadStatistics{config.StatsBytes, config.StatsSeconds, config.NonPrimeRate},
          platform::Current().Country());
    }
    case ReaderMode::Mail:
      break;
  }
  return {};
}

// "(message 3 of 12)", or "(topic header: message 3 of 12)" for a topic's first message.
std::string CounterText(const ReaderRun& run) {
  std::string label;
  if (run.Board()) {
    // Walks back over blank lines above the header. The label is added only when the nearest
    // non-blank line is a topic separator.
    int32_t above = run.Bounds.h - 1;
    while (above >= 1 && MessageLine(above).empty()) --above;
    if (above >= 1 && IsTopicSeparator(MessageLine(above))) label = "topic header: ";
  }
  return "(" + label + "message " + ui::IntToText(run.c) + " of " + ui::IntToText(run.m()) + ")";
}

}  // namespace

// Row rows - 4 is shared. The lower continuation mark goes at column 1, the save mark at 76, and
// the status text at 10..74.
void DrawReaderScreen(ReaderRun& run) {
  const int rows = Rows();
  ui::ClearScreenWithBanner();
  DrawKeyHelp(run);
  ui::WriteAt(rows - 3, 1, ui::Colour(ui::kFrameColour), std::string(kColumns, kRule));
  ui::WriteAt(2, 1, ui::Colour(ui::kHeadingColour), ui::PadRight(LocationText(run), kColumns));
  std::string counter = CounterText(run);
  ui::WriteAt(3, kColumns + 1 - static_cast<int>(counter.size()), ui::Colour(ui::kBannerColour),
              counter);
  // The window comes before the save mark. Its lower continuation mark only writes columns 1..8,
  // so the mark at column 76 survives.
  DrawMessageWindow(run);
  if (!run.AutoSaveMark.empty())
    ui::WriteAt(rows - 4, kSaveColumn, ui::Colour(ui::kBannerColour), run.AutoSaveMark);
  if (run.Library()) {
    ui::state.FieldCount = 0;  // the option is the screen's one field
    // The cursor arguments are column then row. This puts the Option label at the start of the
    // separator row, over the rule.
    ui::MoveCursorAbsolute(1, rows - 3);
    ui::FormLabel("Option:", CurrentOption(run));
  }
  // Clearing the screen has erased any status text, so the flag is reset to match.
  run.StatusShown = false;
  ui::MoveCursorAbsolute(1, run.WindowTop());
}

void DrawMessageWindow(ReaderRun& run) {
  for (int r = 1; r <= run.p; ++r) DrawWindowRow(run, r);
  DrawContinuationMarks(run);
}

void DrawWindowRow(ReaderRun& run, int r) {
  // Row r shows line t - 1 + r. Rows at or past e are blank, which happens after a page down near
  // the end.
  int32_t k = run.t - 1 + r;
  std::string text = k < run.Bounds.e ? MessageLine(k) : std::string();
  ui::WriteAt(run.WindowTop() - 1 + r, 1, ui::Colour(ui::kTextColour),
              ui::PadRight(text, kColumns));
}

void DrawContinuationMarks(const ReaderRun& run) {
  auto mark = [](int row, bool more) {
    ui::WriteAt(row, 1, ui::Colour(more ? ui::kBannerColour : ui::kNormalColour),
                more ? kContinued : kNoMark);
  };
  // The upper mark shares row 3 with the message counter, which is right-aligned.
  mark(3, run.t > run.Bounds.f);
  mark(Rows() - 4, run.t + run.p < run.Bounds.e);
}

void ShowSaveResult(bool saved) {
  ui::WriteAt(Rows() - 4, kSaveColumn, ui::Colour(ui::kBannerColour), saved ? "Saved" : "Error");
}

void ShowReaderStatus(ReaderRun& run, const std::string& text) {
  // The flag is set first so ClearReaderStatus always blanks the old text. The clear resets it, so
  // it is set again after writing.
  run.StatusShown = true;
  ClearReaderStatus(run);
  // The text is cut to 65 columns, ending at column 74 before the save mark.
  ui::WriteAt(Rows() - 4, kStatusColumn, ui::Colour(ui::kBannerColour),
              text.substr(0, kStatusWidth));
  run.StatusShown = true;
}

void ClearReaderStatus(ReaderRun& run) {
  if (!run.StatusShown) return;
  ui::WriteAt(Rows() - 4, kStatusColumn, ui::Colour(ui::kNormalColour),
              std::string(kStatusWidth, ' '));
  run.StatusShown = false;
}

}  // namespace quillon::mail
