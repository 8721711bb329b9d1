// The help file QUILLON.HLP: a tree of nodes followed by a text part.
//
// Bytes 0..3 hold TextBase, the file position where the text part begins. The root node is at
// position 4. A node holds the offset of its page text (relative to TextBase, 4 bytes), its
// child count n (1 byte) and the file positions of its n children (4 bytes each); all integers
// are little-endian. A page is a title line (the name help looks it up by), then body lines up
// to the one ending in '^'; a cross-reference is written between two underscores, at most one
// to a line, and reference k leads to child k of the page's node.
//
// The file is outside input: every position is checked, so a damaged file gives a read error
// or a short page, never a crash, and a node tree with loops is searched without looping.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillon::util {

inline constexpr uint32_t kHelpRootNode = 4;
inline constexpr int kMaxHelpReferences = 20;

class HelpFile {
 public:
  // Reads the help file: dosName in the current directory, or when it is not there the file of
  // that name in the first of hostDirectories that has one. Returns kOk, the error of the first
  // file found that could not be read, or the not-found error of the last place tried.
  int Open(const std::string& dosName, const std::vector<std::string>& hostDirectories);
  // Takes the file's bytes as they are.
  void Assign(std::string bytes) { bytes_ = std::move(bytes); }

  // Binary reads at a file position; false when the bytes lie past the end of the file.
  bool ReadLong(uint64_t position, uint32_t& value) const;
  bool ReadByte(uint64_t position, uint8_t& value) const;
  // Reads the text line starting at position (CR LF, LF or CR ends it; at most 255 characters
  // are kept) and sets next to the start of the following line. False at the end of the file.
  bool ReadLine(uint64_t position, std::string& line, uint64_t& next) const;

 private:
  std::string bytes_;
};

// One cross-reference of a page: the body line holding it (1-based), the column of its opening
// underscore in that line (1-based) and its length: closing-underscore column minus opening
// column, or line length minus opening column when the closing underscore is missing.
struct HelpReference {
  int line = 0;
  int column = 0;
  int length = 0;
};

struct HelpPage {
  std::string title;
  std::vector<std::string> lines;  // body lines as stored, underscores and final '^' included
  int width = 0;                   // longest line, title included
  int childCount = 0;              // n of the node: the references that can be selected
  std::vector<HelpReference> references;  // as marked in the text, at most 20
};

enum class HelpSearch { Found, NotFound, FileError };

// Letters a-z upper-cased, everything else kept: how topics and titles are compared.
std::string HelpUpperCase(const std::string& text);

// Searches the node tree depth-first (pre-order, first match wins) from the node at start for
// the page titled name (already upper-cased) and sets found to it. When item is not 0 the result
// is child number item of that node; a node with fewer children gives the node itself. Each node
// is searched once, so a tree with loops is searched to its end.
HelpSearch FindHelpNode(const HelpFile& file, const std::string& name, int item, uint32_t start,
                        uint32_t& found);

// Reads the page of the node at position; false on a read error (the node or the start of its
// text lies past the end of the file). A page whose '^' is missing ends with the file.
bool ReadHelpPage(const HelpFile& file, uint32_t position, HelpPage& page);

// The file position of child k (1-based) of the node at position.
bool HelpChildPosition(const HelpFile& file, uint32_t position, int k, uint32_t& child);

// A body line as shown: every underscore and the final '^' become blanks.
std::string HelpDisplayLine(const std::string& line);

}  // namespace quillon::util
