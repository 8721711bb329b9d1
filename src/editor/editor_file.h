// The text file form shared by the editor, the outgoing items and the text sender: lines end in
// CR LF; a line holding only character 20 marks the start of a paragraph; a line holding only
// character 4 separates a new topic's header from its first message.
#pragma once

#include <cstdint>
#include <string>

#include "editor/editor_text.h"

namespace quillon::editor {

// Builds the text from the bytes startPos .. endPos - 1 of the file (endPos 0: to the end).
// An empty name, a file that cannot be opened or a stretch without lines gives one empty line
// that starts a paragraph. The cursor goes to the start; the window fields stay.
void LoadText(EditorText& text, const std::string& fileName, int64_t startPos = 0,
              int64_t endPos = 0);

// The text in the file form, with a marker line before each paragraph start unless noMarkers.
std::string TextFileBytes(const EditorText& text, bool noMarkers);

// Writes the text (appended at the file's end, or replacing the file), with a marker line before
// each paragraph start unless noMarkers, and then releases the lines (the text becomes one empty
// line). Nothing is written for an empty name. Returns false when writing failed.
bool SaveText(EditorText& text, const std::string& fileName, bool append, bool noMarkers);

// Takes the next line from bytes at pos: it ends at CR LF, CR or LF (none of them kept) or at
// the end. Returns false when pos is at the end.
bool TakeLine(const std::string& bytes, size_t& pos, std::string& line);

}  // namespace quillon::editor
