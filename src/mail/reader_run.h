// The state of one run of the off-line reader and the pieces of the reader that work on it: the
// screen, the movement, the search, saving and printing, the actions on the message in view and
// the library mode's marks.
#pragma once

#include <cstdint>
#include <string>

#include "mail/message_layout.h"
#include "platform/dos_files.h"

namespace quillon::mail {

// The library mode's mark files, open while the reader runs.
struct LibraryMarks {
  platform::dos::DosFile Marks;    // <WorkFileBase>.FMK
  platform::dos::DosFile Records;  // <WorkFileBase>.FFM
  platform::dos::DosFile Texts;    // <WorkFileBase>.FMS
  bool Fresh = false;              // the list was started afresh on opening
};

struct ReaderRun {
  ReaderMode Mode = ReaderMode::BulletinBoard;
  int Entry = 0;  // the GuildHouse entry read (0: mail)
  MessageLayout Layout;
  int32_t c = 0;         // the message in view, 1..m
  MessageBounds Bounds;  // its header h, first line f and end line e
  int32_t t = 0;         // the window's top line
  int p = 0;             // window rows: ScreenRows - 8
  TopicNumbers Topic;    // the message's category and topic (bulletin board)
  // What row R - 4 shows at column 76 whenever the screen is drawn: "Saved" after the
  // automatic save, "Error" when it failed, or nothing.
  std::string AutoSaveMark;
  bool StatusShown = false;  // a text stands in the status line
  std::string SpecialName;   // the file name Ctrl-S offers
  std::string SearchText;    // the last text searched for
  LibraryMarks Marks;

  int32_t m() const { return Layout.MessageCount(); }
  bool Board() const { return Mode == ReaderMode::BulletinBoard; }
  bool Library() const { return Mode == ReaderMode::Library; }
  int WindowTop() const { return 4; }
  int WindowBottom() const { return WindowTop() + p - 1; }
};

// --- The screen (reader_view.cpp).
// The whole screen for the message in view.
void DrawReaderScreen(ReaderRun& run);
// The window's rows and the two continuation marks.
void DrawMessageWindow(ReaderRun& run);
// Window row r (1..p): line t - 1 + r, or blank at or past the message's end.
void DrawWindowRow(ReaderRun& run, int r);
void DrawContinuationMarks(const ReaderRun& run);
// "Saved" or "Error" at row R - 4, column 76.
void ShowSaveResult(bool saved);
// A text in the reader's status line (row R - 4 between the marks), until the next key.
void ShowReaderStatus(ReaderRun& run, const std::string& text);
void ClearReaderStatus(ReaderRun& run);

// --- Movement (reader_movement.cpp).
// Message j becomes the one in view, the window from its first line or from line top of it;
// the screen is drawn anew.
void ShowMessageNumber(ReaderRun& run, int32_t j, int32_t top = 0);
void ScrollLineUp(ReaderRun& run);
void ScrollLineDown(ReaderRun& run);
void PageUp(ReaderRun& run);
void PageDown(ReaderRun& run);
void MessageTop(ReaderRun& run);
void MessageBottom(ReaderRun& run);
// Space: the next page, or the next message from the last page.
void PageOrNextMessage(ReaderRun& run);
// Up to count messages on (count < 0: back), stopping at the first and the last.
void StepMessages(ReaderRun& run, int count);
// Ctrl-Left, Ctrl-Right: message by message in the direction (-1, 1) until the category or the
// topic differs from the one in view.
void JumpTopic(ReaderRun& run, int direction);

// --- Search (reader_search.cpp).
void AskAndSearchMessages(ReaderRun& run);
void SearchMessagesAgain(ReaderRun& run);

// --- Saving and printing (reader_save.cpp).
// Appends the message in view to the file (nothing for an empty name) and shows the result.
void SaveMessage(ReaderRun& run, const std::string& name);
// Ctrl-S: asks for the file first.
void SaveMessageSpecial(ReaderRun& run);

// --- Reply, forward, address list (reader_actions.cpp).
void ReplyToMessage(ReaderRun& run);
void ForwardMessage(ReaderRun& run);
void AddAuthorToAddressList(ReaderRun& run);

// --- The library mode's marks (reader_marks.cpp).
// Opens the mark files, afresh when the list is missing or empty. False when they cannot be
// opened or created.
bool OpenLibraryMarks(ReaderRun& run);
// A fresh list: one KEEP mark and one free-form record per description.
void CreateBrowseMarks(ReaderRun& run);
// The option of the description in view: "KEEP" or its mark text.
std::string CurrentOption(ReaderRun& run);
void MarkKeep(ReaderRun& run);
void MarkDownload(ReaderRun& run);
// Whether any description is marked for download; the files are closed, the texts erased when
// none is.
bool CloseLibraryMarks(ReaderRun& run);

// --- Opening (reader_opening.cpp).
// The read mark and, for an unread base with "Auto-save messages?" on, the automatic save into
// the input archive first: the base is marked read only when that save succeeded.
void AutoSaveAndMarkRead(ReaderRun& run, const std::string& messageFile);

}  // namespace quillon::mail
