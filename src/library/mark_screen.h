// One run of the file marking screen: the three work files of the list, the window onto it and
// the search criteria. The screen's entries are the list's records from the last to the first:
// with N records, T entries above the first line shown and the cursor on line L (1..R), line k
// shows record N - T - k (0-based).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "library/file_entry.h"
#include "library/file_mark_files.h"
#include "platform/dos_files.h"
#include "ui/list_cursor.h"

namespace quillon::library {

class MarkScreen : private ui::ListCursor {
 public:
  // Opens the work files; false (nothing shown) when the list cannot be shown.
  bool Open();
  void Run();
  // Sets or clears "files marked", closes the files and removes those left empty.
  void Close();

 private:
  // Drawing.
  void DrawScreen();
  void DrawAll();
  void DrawEntry(int k);
  // Movement.
  void Up() override;
  void Down() override;
  void PageUp() override;
  void PageDown() override;
  void ToTop() override;
  void ToBottom() override;
  void Scroll(bool down);
  // The keys' work.
  void SetFileMark(const std::string& text);
  void ChooseDownloadPath();
  void AddFreeFormEntry();
  void DeleteFreeFormEntry();
  void EditSearch();
  void SearchFileMarks();

  // The list and its files read whole, for a search through all of it.
  struct WholeList {
    std::string Marks, Table, FreeForm;
  };
  void ReadWholeList(WholeList& list);
  // The 90 bytes of the file of record r (0-based) of the list read whole; empty when it names
  // none.
  std::string_view ListedFile(const WholeList& list, int32_t r) const;

  int32_t CursorRecord() const { return N - T - L; }
  // Record r (0-based) of the list and the file it names; false when r is not in the list.
  bool ReadEntry(int32_t r, FileMarkRecord& mark, FileRecord& file);
  bool AnyMark();

  platform::dos::DosFile marks_;  // <WorkFileBase>.FMK
  platform::dos::DosFile texts_;  // <WorkFileBase>.FMS
  int32_t N = 0, R = 8, T = 0, L = 1;
  int32_t ffmCount = 0;
  FileSearch search_;
};

}  // namespace quillon::library
