/*
 * Reads a help file held whole in memory and walks its tree of nodes. At a node's position, a
 * 4-byte little-endian offset is added to the base stored at position 0 to give the node's text.
 * The byte at position + 4 counts the node's children, and child k's position is the 4-byte value
 * at position + 1 + 4k. FindHelpNode searches the titles in pre-order for a topic. ReadHelpPage
 * reads a title, the lines up to one ending in '^' and the underscore-marked references;
 * HelpDisplayLine blanks those markers.
 */
#include "util/help_file.h"

#include <algorithm>
#include <unordered_set>

#include "platform/dos_files.h"

namespace quillon::util {
namespace {

namespace dos = platform::dos;

// Longer lines are cut to this length; the rest of the line is skipped.
constexpr size_t kMaxLineLength = 255;

// The file position of the text of the node at position.
bool PageTextPosition(const HelpFile& file, uint32_t position, uint64_t& text) {
  uint32_t base = 0;
  uint32_t offset = 0;
  // Both reads fail past the end of the file, which makes the node count as damaged.
  if (!file.ReadLong(0, base) || !file.ReadLong(position, offset)) return false;
  text = static_cast<uint64_t>(base) + offset;
  return true;
}

// The title line of the page at text position; empty past the end of the file.
std::string TitleAt(const HelpFile& file, uint64_t text) {
  std::string title;
  uint64_t next = 0;
  file.ReadLine(text, title, next);
  return title;
}

}  // namespace

int HelpFile::Open(const std::string& dosName, const std::vector<std::string>& hostDirectories) {
  bytes_.clear();
  // The current directory is tried first under the DOS name. The host directories are then tried
  // in order only while the file is still not found; any other error stops the search and is
  // returned.
  int error = dos::ReadWholeFile(dosName, bytes_);
  for (const std::string& directory : hostDirectories) {
    if (error != dos::kFileNotFound && error != dos::kPathNotFound) break;
    bytes_.clear();
    dos::DosFile file;
    error = file.OpenHostPath(directory + "/" + dosName, dos::DosFile::Access::Read);
    if (error == dos::kOk) error = dos::ReadWholeFile(file, bytes_);
  }
  return error;
}

bool HelpFile::ReadLong(uint64_t position, uint32_t& value) const {
  // Testing position > size first keeps size - position from wrapping around.
  if (position > bytes_.size() || bytes_.size() - position < 4) return false;
  value = 0;
  // Little-endian: bytes 01 02 03 04 give 0x04030201.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes_[position + i]);
  return true;
}

bool HelpFile::ReadByte(uint64_t position, uint8_t& value) const {
  if (position >= bytes_.size()) return false;
  value = static_cast<uint8_t>(bytes_[position]);
  return true;
}

bool HelpFile::ReadLine(uint64_t position, std::string& line, uint64_t& next) const {
  line.clear();
  if (position >= bytes_.size()) {
    next = position;
    return false;
  }
  // A line ends at CR or LF. CRLF is then skipped as one ending, while LF CR yields an extra empty
  // line.
  size_t end = bytes_.find_first_of("\r\n", position);
  if (end == std::string::npos) end = bytes_.size();
  line = bytes_.substr(position, std::min<size_t>(end - position, kMaxLineLength));
  // next lies past the whole line even when it was cut at 255 characters.
  next = end;
  if (next < bytes_.size() && bytes_[next] == '\r') ++next;
  if (next < bytes_.size() && bytes_[next] == '\n') ++next;
  return true;
}

// Only ASCII a-z change, so the result does not depend on the locale.
std::string HelpUpperCase(const std::string& text) {
  std::string upper = text;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool HelpChildPosition(const HelpFile& file, uint32_t position, int k, uint32_t& child) {
  // Child 1 of the node at 100 is read at 105, right after the count byte at 104.
  return file.ReadLong(static_cast<uint64_t>(position) + 1 + 4 * static_cast<uint64_t>(k), child);
}

HelpSearch FindHelpNode(const HelpFile& file, const std::string& name, int item, uint32_t start,
                        uint32_t& found) {
  // Pre-order search with an explicit stack, so that a deep tree cannot exhaust the program's
  // stack; a node already searched (a loop, or a subtree shared by two parents) is skipped.
  struct Frame {
    uint32_t node;
    int children;
    int next;  // the child to search next, 1-based
  };
  std::vector<Frame> stack;
  std::unordered_set<uint32_t> searched;
  uint32_t node = start;
  for (;;) {
    // insert fails for a node already searched, so a node is never pushed twice.
    if (searched.insert(node).second) {
      uint64_t text = 0;
      uint8_t count = 0;
      if (!PageTextPosition(file, node, text)) return HelpSearch::FileError;
      if (HelpUpperCase(TitleAt(file, text)) == name) {
        // Item 0 means the node itself. An item beyond its child count also falls back to the
        // node; otherwise child item's position is returned without checking its title.
        if (item == 0) {
          found = node;
          return HelpSearch::Found;
        }
        if (!file.ReadByte(static_cast<uint64_t>(node) + 4, count)) return HelpSearch::FileError;
        if (item > count) {
          found = node;
          return HelpSearch::Found;
        }
        return HelpChildPosition(file, node, item, found) ? HelpSearch::Found
                                                          : HelpSearch::FileError;
      }
      if (!file.ReadByte(static_cast<uint64_t>(node) + 4, count)) return HelpSearch::FileError;
      stack.push_back({node, count, 1});
    }
    // Find the next child to search, climbing up past nodes whose children are all done.
    while (!stack.empty() && stack.back().next > stack.back().children) stack.pop_back();
    if (stack.empty()) return HelpSearch::NotFound;
    Frame& frame = stack.back();
    // next is advanced after use, so the next pass takes the following child.
    if (!HelpChildPosition(file, frame.node, frame.next++, node)) return HelpSearch::FileError;
  }
}

bool ReadHelpPage(const HelpFile& file, uint32_t position, HelpPage& page) {
  page = HelpPage{};
  uint64_t text = 0;
  uint8_t count = 0;
  if (!PageTextPosition(file, position, text) ||
      !file.ReadByte(static_cast<uint64_t>(position) + 4, count) ||
      !file.ReadLine(text, page.title, text)) {
    return false;
  }
  page.childCount = count;
  page.width = static_cast<int>(page.title.size());
  std::string line;
  while (file.ReadLine(text, line, text)) {
    page.lines.push_back(line);
    page.width = std::max(page.width, static_cast<int>(line.size()));
    // Only the first underscore pair in a line counts, and at most kMaxHelpReferences per page.
    size_t open = line.find('_');
    if (open != std::string::npos &&
        page.references.size() < static_cast<size_t>(kMaxHelpReferences)) {
      size_t close = line.find('_', open + 1);
      // Columns are 1-based: the opening underscore stands in column open + 1.
      int length =
          static_cast<int>((close == std::string::npos ? line.size() : close + 1) - (open + 1));
      // The line number is 1-based: the line just pushed is line size().
      page.references.push_back(
          {static_cast<int>(page.lines.size()), static_cast<int>(open + 1), length});
    }
    // The line ending in '^' is kept and ends the page.
    if (!line.empty() && line.back() == '^') break;
  }
  return true;
}

std::string HelpDisplayLine(const std::string& line) {
  std::string shown = line;
  std::replace(shown.begin(), shown.end(), '_', ' ');
  // Markers become blanks rather than being removed, so reference columns still match the line as
  // shown.
  if (!shown.empty() && shown.back() == '^') shown.back() = ' ';
  return shown;
}

}  // namespace quillon::util
