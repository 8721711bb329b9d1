// One run of the topic marking screen: the open mark file, its records as the screen shows them,
// and the window onto them. With N records and R table rows, the first table row shows record
// T + 1 and the cursor stands on row C (1..R), so the current record is T + C (1-based).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/topic_marks_file.h"
#include "platform/dos_files.h"
#include "ui/list_cursor.h"

namespace quillon::board {

class TopicMarkScreen : private ui::ListCursor {
 public:
  // Opens the mark file; false (after a message) when there is nothing to mark.
  bool Open();
  void Run();
  // Carries the marks into the topic list's usual marks and flag 3, and closes the file.
  void Close();

 private:
  // Drawing.
  void DrawScreen();
  void DrawBottomHelp();
  void DrawAll();
  void DrawRow(int32_t r);
  void PlaceCursor();
  // Movement.
  void Up() override;
  void Down() override { StepDown(); }
  // Down to the next topic; false (nothing moved) when there is none.
  bool StepDown();
  void PageUp() override;
  void PageDown() override;
  void PreviousCategory();
  void NextCategory();
  void ToTop() override;
  void ToBottom() override;
  // Makes record n current, scrolling the table when it lies just outside.
  void ShowRecord(int32_t n);
  // Makes record n current, centred when it lies outside the table.
  void CentreRecord(int32_t n);
  void MoveOffCategoryStart();
  // The keys' work.
  void SetMark(const std::string& mark);
  void DateKey();
  void AuthorKey();
  void RangeKey();
  void Reply();
  void AskSearch();
  void Search();
  // A text field at the column of the current row, with its own bottom help drawn by help; the
  // key that ended it.
  uint8_t EditMarkField(int column, std::string& text, int length);

  int32_t Current() const { return T + C; }
  bool IsCategoryStart(int32_t n) const { return n >= 1 && n <= N && records_[n - 1].topic == 0; }
  TopicMarkRecord& Record(int32_t n) { return records_[static_cast<size_t>(n - 1)]; }

  platform::dos::DosFile file_;
  std::vector<TopicMarkRecord> records_;
  int32_t N = 0, R = 15, T = 0, C = 2;
  std::string searchText_;
  std::string lastDate_;
};

}  // namespace quillon::board
