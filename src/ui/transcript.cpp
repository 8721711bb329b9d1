/*
 * Builds the teletype line in one file-scope Transcript and hands finished lines to the installed
 * sink. TranscriptChar edits the line at a column as a terminal would. LF, TranscriptLine and
 * SetTranscript hand on any begun line first, so lines reach the sink in order.
 */
#include "ui/transcript.h"

#include <utility>

namespace quillon::ui {

namespace {

// Outside the layer's state, which every initialisation resets: the transcript spans the run.
struct Transcript {
  TranscriptSink sink;
  std::string line;
  size_t column = 0;
};

Transcript transcript;

void HandOnLine() {
  std::string line = std::move(transcript.line);
  // A moved-from string has an unspecified value, so it is cleared explicitly.
  transcript.line.clear();
  transcript.column = 0;
  if (transcript.sink) transcript.sink(line);
}

}  // namespace

void SetTranscript(TranscriptSink sink) {
  if (!transcript.line.empty()) HandOnLine();
  transcript = Transcript{};
  transcript.sink = std::move(sink);
}

bool TranscriptOn() {
  return static_cast<bool>(transcript.sink);
}

void TranscriptChar(uint8_t ch) {
  if (!transcript.sink) return;
  switch (ch) {
    case 7:
      return;
    case 8:
      if (transcript.column > 0) --transcript.column;
      return;
    case 13:
      transcript.column = 0;
      return;
    case 10:
      HandOnLine();
      return;
    default:
      if (transcript.column < transcript.line.size()) {
        transcript.line[transcript.column] = static_cast<char>(ch);
      } else {
        transcript.line.push_back(static_cast<char>(ch));
      }
      // "abc", CR, "X", LF hands on "Xbc".
      ++transcript.column;
  }
}

void TranscriptLine(const std::string& text) {
  if (!transcript.sink) return;
  if (!transcript.line.empty()) HandOnLine();
  transcript.sink(text);
}

}  // namespace quillon::ui
