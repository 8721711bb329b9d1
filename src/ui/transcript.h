// The transcript of a run with nobody at the screen: what the teletype output shows (the on-line
// window's text), and the messages the screens would wait on, handed on line by line as text.
// Nothing is kept while no sink is installed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace quillon::ui {

using TranscriptSink = std::function<void(const std::string& line)>;

// Installs the sink (an empty one ends the transcript, after the line begun is handed on).
void SetTranscript(TranscriptSink sink);
bool TranscriptOn();
// One character of teletype output: CR goes back to the start of the line, backspace one
// character, LF hands the line on; other characters are written over the line at its column.
void TranscriptChar(uint8_t ch);
// A whole line of its own, such as a message box's text.
void TranscriptLine(const std::string& text);

}  // namespace quillon::ui
