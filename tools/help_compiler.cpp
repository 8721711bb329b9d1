/*
 * Turns help source text into the binary help file that the reader loads. CompileHelp runs three
 * stages in order. ParsePages splits the source into Page records holding stored lines and
 * cross-reference titles. LinkPages resolves those titles to page indexes and checks that every
 * page can be reached from the first. Emit then lays out the nodes and the text. Each stage stops
 * at the first problem and writes "line N: message" into error through Fail, and output is written
 * only when all stages succeed.
 */
#include "help_compiler.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace quillon::tools {
namespace {

// lines/lineNumbers and targets/targetLines are parallel vectors. LinkPages fills children with
// one page index per target, in the same order, keeping duplicates.
struct Page {
  std::string title;
  int sourceLine = 0;
  std::vector<std::string> lines;    // as they go into the file
  std::vector<int> lineNumbers;      // their source lines
  std::vector<std::string> targets;  // titles of the cross-references, in order
  std::vector<int> targetLines;
  std::vector<size_t> children;  // page indexes of the targets
};

// Converts ASCII letters only. Titles are compared in this form, so "a" and "A" name the same
// page.
std::string UpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Always returns false, so callers can return its result directly.
bool Fail(std::string& error, int line, const std::string& message) {
  error = "line " + std::to_string(line) + ": " + message;
  return false;
}

// Splits the source into lines, accepting LF or CR LF.
std::vector<std::string> SourceLines(const std::string& source) {
  std::vector<std::string> lines;
  size_t start = 0;
  // A trailing newline adds no empty last line: "a\nb\n" gives "a" and "b", and an empty source
  // gives no lines at all.
  while (start < source.size()) {
    size_t end = source.find('\n', start);
    if (end == std::string::npos) end = source.size();
    std::string line = source.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Rewrites a body line into its stored form ("_text|Title_" becomes "_text_") and records its
// cross-reference.
bool AddBodyLine(Page& page, const std::string& text, int number, std::string& error) {
  for (char c : text) {
    // Where char is signed, bytes above 0x7F are negative and fail the first test; otherwise they
    // fail the second.
    if (c < 0x20 || c > 0x7E) return Fail(error, number, "only printable ASCII is allowed");
  }
  // The reader takes '^' as the end of a page, and FinishPage adds that mark itself.
  if (!text.empty() && text.back() == '^')
    return Fail(error, number, "a line may not end in '^', which marks the end of a page");
  std::string line = text;
  size_t open = text.find('_');
  if (open != std::string::npos) {
    size_t close = text.find('_', open + 1);
    // Exactly two underscores are allowed: a missing closing one, or a third anywhere after it,
    // fails.
    if (close == std::string::npos || text.find('_', close + 1) != std::string::npos)
      return Fail(error, number,
                  "a line holds one cross-reference, written _Title_ or _text|Title_");
    std::string inner = text.substr(open + 1, close - open - 1);
    size_t bar = inner.find('|');
    std::string shown = bar == std::string::npos ? inner : inner.substr(0, bar);
    std::string target = bar == std::string::npos ? inner : inner.substr(bar + 1);
    if (shown.empty() || target.empty())
      return Fail(error, number, "a cross-reference needs a text and a title");
    // Keeps both underscores and drops the "|Title" part. "  _Editing|Edit form_ and" has open 2
    // and close 20, shows "Editing", and becomes "  _Editing_ and".
    line = text.substr(0, open + 1) + shown + text.substr(close);
    page.targets.push_back(target);
    page.targetLines.push_back(number);
  }
  page.lines.push_back(line);
  page.lineNumbers.push_back(number);
  return true;
}

// Drops the blank lines at the end of the page and checks that it fits a help window.
bool FinishPage(Page& page, std::string& error) {
  // Empty lines and lines of spaces count as blank; lineNumbers is popped along with lines so the
  // two stay parallel.
  while (!page.lines.empty() && page.lines.back().find_first_not_of(' ') == std::string::npos) {
    page.lines.pop_back();
    page.lineNumbers.pop_back();
  }
  if (page.lines.empty()) return Fail(error, page.sourceLine, "the page has no text");
  // The line count is checked before the '^' is added, and errors about the whole page report its
  // @page line.
  if (static_cast<int>(page.lines.size()) > kMaxHelpLines)
    return Fail(error, page.sourceLine,
                "the page has more than " + std::to_string(kMaxHelpLines) + " lines");
  // The '^' counts toward the width, so a last line of exactly kMaxHelpWidth characters fails the
  // check below.
  page.lines.back() += '^';
  if (static_cast<int>(page.title.size()) > kMaxHelpWidth)
    return Fail(error, page.sourceLine, "the title is too long");
  for (size_t i = 0; i < page.lines.size(); ++i) {
    if (static_cast<int>(page.lines[i].size()) > kMaxHelpWidth)
      return Fail(error, page.lineNumbers[i],
                  "the line is longer than " + std::to_string(kMaxHelpWidth) + " characters");
  }
  return true;
}

bool ParsePages(const std::string& source, std::vector<Page>& pages, std::string& error) {
  std::vector<std::string> lines = SourceLines(source);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& text = lines[i];
    int number = static_cast<int>(i + 1);
    // Comment lines are skipped anywhere, even inside a page.
    if (!text.empty() && text[0] == '#') continue;
    if (text.rfind("@page", 0) == 0) {
      // A new @page closes the page before it, so each page is finished once; the last page is
      // finished after the loop.
      if (!pages.empty() && !FinishPage(pages.back(), error)) return false;
      std::string title = text.substr(5);
      title.erase(0, title.find_first_not_of(' '));
      // If the title was all spaces, the first erase empties it, and npos + 1 wraps to 0, so this
      // erase leaves it empty for the check below.
      title.erase(title.find_last_not_of(' ') + 1);
      if (title.empty()) return Fail(error, number, "a page needs a title");
      pages.push_back({});
      pages.back().title = title;
      pages.back().sourceLine = number;
      continue;
    }
    if (pages.empty()) {
      // Blank lines before the first @page are allowed, but any other text there is an error.
      if (text.find_first_not_of(' ') == std::string::npos) continue;
      return Fail(error, number, "text before the first @page");
    }
    if (!AddBodyLine(pages.back(), text, number, error)) return false;
  }
  if (pages.empty()) return Fail(error, 1, "the source holds no page");
  return FinishPage(pages.back(), error);
}

// Resolves the cross-references to pages and checks that every page can be found from the root.
bool LinkPages(std::vector<Page>& pages, std::string& error) {
  std::map<std::string, size_t> byTitle;
  for (size_t i = 0; i < pages.size(); ++i) {
    // Duplicate titles are caught in upper-case form and reported at the later page's @page line.
    if (!byTitle.emplace(UpperCase(pages[i].title), i).second)
      return Fail(error, pages[i].sourceLine, "a second page titled \"" + pages[i].title + "\"");
  }
  for (Page& page : pages) {
    for (size_t k = 0; k < page.targets.size(); ++k) {
      auto found = byTitle.find(UpperCase(page.targets[k]));
      if (found == byTitle.end())
        return Fail(error, page.targetLines[k], "no page titled \"" + page.targets[k] + "\"");
      page.children.push_back(found->second);
    }
  }
  // Walks depth-first from page 0, which Emit places at position 4, using an explicit stack.
  // Marking each page when it is pushed stops it from being pushed twice, so self-references and
  // cycles end.
  std::vector<bool> reached(pages.size(), false);
  std::vector<size_t> pending = {0};
  reached[0] = true;
  while (!pending.empty()) {
    size_t page = pending.back();
    pending.pop_back();
    for (size_t child : pages[page].children) {
      if (!reached[child]) {
        reached[child] = true;
        pending.push_back(child);
      }
    }
  }
  for (size_t i = 0; i < pages.size(); ++i) {
    if (!reached[i])
      return Fail(error, pages[i].sourceLine,
                  "no cross-reference leads to \"" + pages[i].title + "\" from the first page");
  }
  return true;
}

void PutLong(std::string& output, uint32_t value) {
  for (int i = 0; i < 4; ++i) output += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// One node per page, in source order from position 4, then the text part. A page referred to
// from several pages is one node shared by them.
std::string Emit(const std::vector<Page>& pages) {
  std::vector<uint32_t> nodes;
  // First pass: a node is a 4-byte text offset, a 1-byte child count and 4 bytes per child, so
  // every node position is known before any child position is written. For the tests' Index and
  // Edit form pages this gives 4, then 4 + 13 = 17, with the text starting at 22.
  uint32_t position = 4;
  for (const Page& page : pages) {
    nodes.push_back(position);
    position += 5 + 4 * static_cast<uint32_t>(page.children.size());
  }
  std::string text;
  std::vector<uint32_t> offsets;
  for (const Page& page : pages) {
    // Offsets count from the start of the text part, not from the start of the file.
    offsets.push_back(static_cast<uint32_t>(text.size()));
    text += page.title + "\r\n";
    for (const std::string& line : page.lines) text += line + "\r\n";
  }
  std::string output;
  // After the first pass, position is where the text part starts, and it is written as the file's
  // first long.
  PutLong(output, position);
  for (size_t i = 0; i < pages.size(); ++i) {
    PutLong(output, offsets[i]);
    // One reference per line and at most kMaxHelpLines lines keep the count well within a byte.
    output += static_cast<char>(pages[i].children.size());
    for (size_t child : pages[i].children) PutLong(output, nodes[child]);
  }
  return output + text;
}

}  // namespace

bool CompileHelp(const std::string& source, std::string& output, std::string& error) {
  std::vector<Page> pages;
  if (!ParsePages(source, pages, error) || !LinkPages(pages, error)) return false;
  output = Emit(pages);
  return true;
}

}  // namespace quillon::tools
