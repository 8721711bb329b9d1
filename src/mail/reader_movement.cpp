// Moving through the message base: by line and page inside the message in view, by message, by
// ten messages and by topic.
#include <algorithm>

#include "mail/mail_state.h"
#include "mail/message_base_reader.h"
#include "mail/reader_run.h"
#include "ui/screen.h"

namespace quillon::mail {
namespace {

// True while the window's last row, line t + p - 1, is above the end line e, so some line is still
// unshown below it. For example, t = 10, p = 17 and e = 30 gives 27 < 30, which is true.
bool LinesBelow(const ReaderRun& run) {
  return run.t + run.p < run.Bounds.e;
}

}  // namespace

// j is clamped to 1..m. The given top is kept only when it lies strictly between f and e, so the
// default 0 starts the window at f. The bounds go into state, which is how NewItem learns which
// message a reply answers.
void ShowMessageNumber(ReaderRun& run, int32_t j, int32_t top) {
  run.c = std::clamp(j, 1, run.m());
  run.Bounds = BoundsOfMessage(run.Mode, run.Layout, run.c);
  run.t = top > run.Bounds.f && top < run.Bounds.e ? top : run.Bounds.f;
  state.CurrentMessageStart = run.Bounds.f;
  state.CurrentMessageEnd = run.Bounds.e;
  run.Topic = run.Board() ? HeaderTopicNumbers(MessageLine(run.Bounds.h)) : TopicNumbers{};
  DrawReaderScreen(run);
}

void ScrollLineUp(ReaderRun& run) {
  if (run.t > run.Bounds.f) {
    --run.t;
    // Shifting the region down one row frees row 1, and only that row is redrawn with the new top
    // line.
    ui::ScrollRegionDown(1, run.WindowTop(), 80, run.WindowBottom(), 1);
    DrawWindowRow(run, 1);
  }
  DrawContinuationMarks(run);
}

void ScrollLineDown(ReaderRun& run) {
  if (LinesBelow(run)) {
    ++run.t;
    ui::ScrollRegionUp(1, run.WindowTop(), 80, run.WindowBottom(), 1);
    DrawWindowRow(run, run.p);
  }
  DrawContinuationMarks(run);
}

void PageUp(ReaderRun& run) {
  // The max stops a page up at the message's first line instead of passing into the header.
  run.t = std::max(run.t - run.p, run.Bounds.f);
  DrawMessageWindow(run);
}

void PageDown(ReaderRun& run) {
  // A page down can leave fewer than p lines in view, because DrawWindowRow blanks the rows at or
  // past e.
  if (LinesBelow(run)) run.t += run.p;
  DrawMessageWindow(run);
}

void MessageTop(ReaderRun& run) {
  run.t = run.Bounds.f;
  DrawMessageWindow(run);
}

void MessageBottom(ReaderRun& run) {
  if (LinesBelow(run)) run.t = run.Bounds.e - run.p;
  DrawMessageWindow(run);
}

void PageOrNextMessage(ReaderRun& run) {
  if (LinesBelow(run)) {
    PageDown(run);
  } else if (run.c < run.m()) {
    ShowMessageNumber(run, run.c + 1);
  }
}

void StepMessages(ReaderRun& run, int count) {
  int32_t j = std::clamp(run.c + count, 1, run.m());
  if (j != run.c) ShowMessageNumber(run, j);
}

void JumpTopic(ReaderRun& run, int direction) {
  if (!run.Board()) return;
  const TopicNumbers start = run.Topic;
  int32_t j = run.c;
  // The loop stops on the first message whose header topic differs. At either end of the base, j
  // stays on the last message checked, even though its topic still matches.
  while (j + direction >= 1 && j + direction <= run.m()) {
    j += direction;
    const int32_t header = run.Layout.Headers[static_cast<size_t>(j - 1)];
    if (HeaderTopicNumbers(MessageLine(header)) != start) break;
  }
  if (j != run.c) ShowMessageNumber(run, j);
}

}  // namespace quillon::mail
