// Searching the messages for a text: from the line below the window's top through the messages
// after it, then from the first message round to that line. A text found outside every message
// (a separator, the command's echo) does not count.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "mail/message_base_reader.h"
#include "mail/reader_run.h"
#include "platform/dos_files.h"
#include "ui/message_box.h"
#include "ui/text_utils.h"
#include "util/search_window.h"
#include "util/text_search.h"

namespace quillon::mail {
namespace {

namespace dos = platform::dos;

constexpr size_t kSearchBlock = 1 << 20;

int64_t LineStart(int32_t k) {
  return std::llabs(int64_t{IndexEntry(k)});
}

// The line that holds the byte at offset: the last line starting at or before it.
int32_t LineAt(const MessageLayout& layout, int64_t offset) {
  int32_t lo = 1, hi = layout.LineCount;
  while (lo < hi) {
    int32_t mid = lo + (hi - lo + 1) / 2;
    if (LineStart(mid) <= offset) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return lo;
}

struct Hit {
  int32_t message = 0;
  int32_t line = 0;
};

// The first line from..to - 1 holding the pattern inside a message.
Hit FindInMessages(ReaderRun& run, std::vector<char>& buffer, const std::string& pattern,
                   int32_t from, int32_t to) {
  const std::vector<int32_t>& headers = run.Layout.Headers;
  while (from < to) {
    int64_t found = -1;
    if (util::FindInFile(base.CurrentMessageFile, buffer, LineStart(from), LineStart(to), pattern,
                         found) != dos::kOk ||
        found < 0)
      return {};
    int32_t k = LineAt(run.Layout, found);
    auto after = std::upper_bound(headers.begin(), headers.end(), k);
    if (after != headers.begin()) {
      int32_t j = static_cast<int32_t>(after - headers.begin());
      if (k < BoundsOfMessage(run.Mode, run.Layout, j).e) return {j, k};
    }
    from = k + 1;
  }
  return {};
}

}  // namespace

void AskAndSearchMessages(ReaderRun& run) {
  if (util::AskSearchString(run.SearchText)) SearchMessagesAgain(run);
}

void SearchMessagesAgain(ReaderRun& run) {
  const std::string pattern = ui::UpperCaseCopy(run.SearchText);
  if (pattern.empty()) return;
  std::vector<char> buffer(kSearchBlock);
  const int32_t end = run.Layout.LineCount + 1;
  Hit hit = FindInMessages(run, buffer, pattern, run.t + 1, end);
  if (hit.message == 0) hit = FindInMessages(run, buffer, pattern, 1, run.t + 1);
  if (hit.message == 0) {
    ui::MessageBox("\"" + run.SearchText + "\" not found.");
  } else if (hit.message != run.c) {
    ShowMessageNumber(run, hit.message, hit.line);
  } else {
    run.t = hit.line;
    DrawMessageWindow(run);
  }
}

}  // namespace quillon::mail
