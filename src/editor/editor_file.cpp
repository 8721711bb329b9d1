/*
 * Converts between the editor's list of lines and the text file form. LoadText reads a stretch of
 * bytes, splits it with TakeLine and turns marker lines into paragraph starts; TextFileBytes
 * writes those starts back as marker lines and SaveText writes the result. SaveText clears the
 * text whether or not writing succeeded.
 */
#include "editor/editor_file.h"

#include "editor/editor_state.h"
#include "platform/dos_files.h"

namespace quillon::editor {

namespace dos = platform::dos;

bool TakeLine(const std::string& bytes, size_t& pos, std::string& line) {
  if (pos >= bytes.size()) return false;
  // CR, LF and CR LF each end a line; LF CR counts as two breaks, giving an empty line.
  const size_t end = bytes.find_first_of("\r\n", pos);
  if (end == std::string::npos) {
    line.assign(bytes, pos);
    pos = bytes.size();
    return true;
  }
  line.assign(bytes, pos, end - pos);
  pos = end + 1;
  if (bytes[end] == '\r' && pos < bytes.size() && bytes[pos] == '\n') ++pos;
  return true;
}

namespace {

// Reads the stretch of the file; a read error ends it where it happened.
std::string ReadStretch(const std::string& fileName, int64_t startPos, int64_t endPos) {
  std::string bytes;
  dos::DosFile file;
  if (file.Open(fileName, dos::DosFile::Access::Read) != dos::kOk) return bytes;
  const int64_t size = file.Size();
  // An endPos of 0, a negative endPos or one past the size reads to the file's end.
  if (endPos <= 0 || endPos > size) endPos = size;
  // A bad start, an empty stretch or a failed seek gives no bytes.
  if (startPos < 0 || startPos >= endPos || file.Seek(startPos) != dos::kOk) return bytes;
  bytes.resize(static_cast<size_t>(endPos - startPos));
  size_t filled = 0;
  while (filled < bytes.size()) {
    size_t got = 0;
    // A read that returns nothing also stops, so a file shorter than its reported size cannot loop
    // forever.
    if (file.Read(bytes.data() + filled, bytes.size() - filled, got) != dos::kOk || got == 0) {
      break;
    }
    filled += got;
  }
  bytes.resize(filled);
  return bytes;
}

bool IsParagraphMarker(const std::string& line) {
  return line.size() == 1 && line[0] == kParagraphMarker;
}

}  // namespace

void LoadText(EditorText& text, const std::string& fileName, int64_t startPos, int64_t endPos) {
  text.lines.clear();
  if (!fileName.empty()) {
    const std::string bytes = ReadStretch(fileName, startPos, endPos);
    // Set at the start and after each marker line: the next real line starts a paragraph.
    bool pending = true;
    size_t pos = 0;
    std::string line;
    while (TakeLine(bytes, pos, line)) {
      if (IsParagraphMarker(line)) {
        pending = true;
        continue;
      }
      // A line longer than the form allows goes on in continuation lines, so nothing is lost.
      size_t from = 0;
      do {
        // Only the first piece can start a paragraph, and with HardLineBreaks every file line
        // does; a line of 2.5 × kMaxLineLength gives three lines, and an empty line still gives
        // one.
        text.lines.push_back(TextLine{from == 0 && (pending || editorState.HardLineBreaks),
                                      line.substr(from, kMaxLineLength)});
        from += kMaxLineLength;
      } while (from < line.size());
      pending = false;
    }
  }
  if (text.lines.empty()) text.lines.push_back(TextLine{true, ""});
  // The first line always starts a paragraph, even when the file's text did not begin with a
  // marker.
  text.lines.front().paragraphStart = true;
  text.Home();
}

std::string TextFileBytes(const EditorText& text, bool noMarkers) {
  std::string bytes;
  for (const TextLine& line : text.lines) {
    // "\x14" is character 20, the paragraph marker line.
    if (line.paragraphStart && !noMarkers) bytes += "\x14\r\n";
    bytes += line.text;
    bytes += "\r\n";
  }
  return bytes;
}

bool SaveText(EditorText& text, const std::string& fileName, bool append, bool noMarkers) {
  bool written = true;
  if (!fileName.empty()) {
    const std::string bytes = TextFileBytes(text, noMarkers);
    dos::DosFile file;
    // Without append the open is skipped, so the file is created afresh below.
    int error = append ? file.Open(fileName, dos::DosFile::Access::ReadWrite) : dos::kFileNotFound;
    if (error == dos::kOk) error = file.Seek(file.Size());
    // Create runs only when no file is open; an open file whose seek failed keeps that error and
    // is not replaced.
    if (!file.IsOpen()) error = file.Create(fileName);
    if (error == dos::kOk) error = file.Write(bytes.data(), bytes.size());
    written = error == dos::kOk;
  }
  text.Clear();
  return written;
}

}  // namespace quillon::editor
