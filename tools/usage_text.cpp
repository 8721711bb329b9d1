/*
 * Converts man(7) source into --help text in two passes. PageReader walks the page line by line
 * and turns each request and text line of the read sections into Blocks, using flags that carry
 * state from one line to the next. UsageFromManPage then lays out the synopsis, the first
 * description block and the OPTIONS and EXIT STATUS sections, with Fill wrapping words to
 * kUsageWidth. UsageHeader wraps the result as a C++ string literal. Hard spaces survive as
 * kHardSpace until output, so filling never breaks a line at them.
 */
#include "usage_text.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <vector>

namespace quillon::tools {
namespace {

// "\ ": a blank that joins two words; it becomes a blank once the lines are filled.
constexpr char kHardSpace = '\x01';
// A tag up to this long shares its line with the start of its paragraph.
constexpr size_t kLongestInlineTag = 20;

// One laid-out unit of a section; tag is used only by Item, and Verbatim text keeps every source
// line followed by '\n'.
struct Block {
  enum class Kind { Paragraph, Item, Heading, Verbatim };
  Kind kind = Kind::Paragraph;
  std::string tag;   // an item's tag
  std::string text;  // words; '\n' breaks the line
};

struct Section {
  std::string name;
  std::vector<Block> blocks;
};

// Matched against the .SH arguments joined by single blanks, so ".SH EXIT STATUS" and ".SH \"EXIT
// STATUS\"" both match; the match is case-sensitive.
const std::set<std::string> kReadSections = {"SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS"};

// Replaces the escapes the help understands; false on any other.
bool Unescape(const std::string& in, std::string& out, std::string& problem) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\') {
      out += in[i];
      continue;
    }
    if (++i == in.size()) {
      problem = "a line ends in a backslash";
      return false;
    }
    switch (in[i]) {
      case '-':
        out += '-';
        break;
      case 'e':
        out += '\\';
        break;
      case '&':
        // "\&" only separates and produces nothing.
        break;
      case ' ':
        out += kHardSpace;
        break;
      // Font changes are accepted but dropped: the letter is skipped and nothing is output, since
      // the help has no fonts.
      case 'f':
        if (i + 1 < in.size() && std::string("BIRP").find(in[i + 1]) != std::string::npos) {
          ++i;
          break;
        }
        problem = "the help cannot show the font escape \\f" + in.substr(i + 1, 1);
        return false;
      // Takes the next two characters as the name; near the line's end fewer remain, the name
      // matches nothing and it is reported.
      case '(': {
        const std::string name = in.substr(i + 1, 2);
        if (name == "aq") {
          out += '\'';
        } else if (name == "lq" || name == "rq") {
          out += '"';
        } else {
          problem = "the help cannot show the character \\(" + name;
          return false;
        }
        i += 2;
        break;
      }
      default:
        problem = "the help cannot show the escape \\" + in.substr(i, 1);
        return false;
    }
  }
  return true;
}

// The arguments of a request line: blanks separate them, double quotes group them ("" inside
// quotes is a quote), and an escaped character (such as "\ ") never separates.
std::vector<std::string> Arguments(const std::string& rest) {
  std::vector<std::string> arguments;
  size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && rest[i] == ' ') ++i;
    if (i == rest.size()) break;
    std::string argument;
    // Inside quotes backslashes are copied as they stand, and a quote left open runs to the end of
    // the line.
    if (rest[i] == '"') {
      for (++i; i < rest.size(); ++i) {
        if (rest[i] == '"' && i + 1 < rest.size() && rest[i + 1] == '"') {
          argument += '"';
          ++i;
        } else if (rest[i] == '"') {
          ++i;
          break;
        } else {
          argument += rest[i];
        }
      }
    } else {
      while (i < rest.size() && rest[i] != ' ') {
        if (rest[i] == '\\' && i + 1 < rest.size()) argument += rest[i++];
        argument += rest[i++];
      }
    }
    arguments.push_back(argument);
  }
  return arguments;
}

std::string Join(const std::vector<std::string>& words, const std::string& separator) {
  std::string out;
  for (size_t i = 0; i < words.size(); ++i) out += (i == 0 ? "" : separator) + words[i];
  return out;
}

class PageReader {
 public:
  // Lines are numbered from 1 and a trailing '\r' is dropped; the first line Take rejects stops
  // reading, and its number goes into the error.
  bool Read(const std::string& page, std::string& error) {
    std::istringstream lines(page);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
      ++number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::string problem;
      if (!Take(line, problem)) {
        error = "line " + std::to_string(number) + ": " + problem;
        return false;
      }
    }
    return true;
  }
  const std::vector<Section>& Sections() const { return sections_; }
  const std::string& Name() const { return name_; }

 private:
  bool Take(const std::string& line, std::string& problem) {
    // Comment lines (".\\\"") and the empty request "." are ignored in every section.
    if (line.rfind(".\\\"", 0) == 0 || line == ".") return true;
    // Text lines outside the read sections, including any before the first .SH, are dropped.
    if (line.empty() || line[0] != '.') return !reading_ || AddText(line, problem);
    size_t end = line.find(' ');
    const std::string request = line.substr(1, end == std::string::npos ? end : end - 1);
    const std::vector<std::string> arguments =
        Arguments(end == std::string::npos ? "" : line.substr(end + 1));
    if (request == "TH") {
      // .TH is honoured even outside read sections; without an argument the earlier name is kept.
      if (!arguments.empty()) name_ = arguments[0];
      std::transform(name_.begin(), name_.end(), name_.begin(), ::tolower);
      return true;
    }
    if (request == "SH") {
      // Every .SH switches reading on or off, so requests in an unread section, even unknown ones,
      // are ignored until the next read one.
      reading_ = kReadSections.count(Join(arguments, " ")) != 0;
      if (reading_) sections_.push_back({Join(arguments, " "), {}});
      awaitingTag_ = noFill_ = false;
      newBlock_ = true;
      return true;
    }
    if (!reading_) return true;
    // After .TP the next line must give the tag, as text or as a font macro; AddText stores it as
    // the item's tag.
    if (awaitingTag_ && !IsFontMacro(request)) {
      problem = "a .TP needs its tag on the next line";
      return false;
    }
    if (request == "SS") {
      std::string text;
      if (!Unescape(Join(arguments, " "), text, problem)) return false;
      Blocks().push_back({Block::Kind::Heading, "", text});
      newBlock_ = true;
    } else if (request == "PP" || request == "P" || request == "LP") {
      newBlock_ = true;
    } else if (request == "TP") {
      Blocks().push_back({Block::Kind::Item, "", ""});
      awaitingTag_ = true;
      newBlock_ = false;
    } else if (request == "br") {
      // Ends the current line of the last block; Fill and the verbatim output start a new line
      // there.
      if (!Blocks().empty()) Blocks().back().text += '\n';
    } else if (request == "EX" || request == "nf") {
      Blocks().push_back({Block::Kind::Verbatim, "", ""});
      noFill_ = true;
    } else if (request == "EE" || request == "fi") {
      noFill_ = false;
      newBlock_ = true;
    } else if (IsFontMacro(request)) {
      // One font joins its arguments with blanks; two alternating fonts join them directly.
      return AddText(Join(arguments, request.size() == 1 ? " " : ""), problem);
    } else {
      problem = "the help cannot show the request ." + request;
      return false;
    }
    return true;
  }

  static bool IsFontMacro(const std::string& request) {
    static const std::set<std::string> kFontMacros = {"B", "I", "BR", "RB", "BI", "IB", "IR", "RI"};
    return kFontMacros.count(request) != 0;
  }

  // The cases are tried in order: a pending .TP tag, then no-fill lines, then filled words. Words
  // after a tag go into the item's text because .TP clears newBlock_, and a paragraph starts only
  // after a break request, a heading or when the section has no blocks.
  bool AddText(const std::string& source, std::string& problem) {
    std::string text;
    if (!Unescape(source, text, problem)) return false;
    if (awaitingTag_) {
      Blocks().back().tag = text;
      awaitingTag_ = false;
      return true;
    }
    if (noFill_) {
      Blocks().back().text += text + '\n';
      return true;
    }
    if (newBlock_ || Blocks().empty() || Blocks().back().kind == Block::Kind::Heading) {
      Blocks().push_back({Block::Kind::Paragraph, "", ""});
      newBlock_ = false;
    }
    std::string& words = Blocks().back().text;
    // No blank goes after a '\n' from .br, so the next line's first word starts cleanly.
    if (!words.empty() && words.back() != '\n') words += ' ';
    words += text;
    return true;
  }

  // Called only while reading_ is true, which only a .SH that also pushed a section sets, so
  // sections_ is never empty here.
  std::vector<Block>& Blocks() { return sections_.back().blocks; }

  std::vector<Section> sections_;
  std::string name_;
  bool reading_ = false;
  bool awaitingTag_ = false;
  bool noFill_ = false;
  bool newBlock_ = true;
};

std::string Restore(std::string text) {
  std::replace(text.begin(), text.end(), kHardSpace, ' ');
  return text;
}

// Fills the words of text into lines of at most kUsageWidth columns, each indented by indent
// blanks; the first line goes on after lead when one is given.
std::string Fill(const std::string& text, size_t indent, const std::string& lead = "") {
  std::string out;
  std::string line = lead;
  bool empty = true;
  auto end = [&] {
    out += Restore(line) + "\n";
    line = std::string(indent, ' ');
    empty = true;
  };
  if (line.empty()) line = std::string(indent, ' ');
  std::istringstream paragraphs(text);
  std::string part;
  bool firstPart = true;
  while (std::getline(paragraphs, part, '\n')) {
    if (!firstPart) end();
    firstPart = false;
    std::istringstream words(part);
    std::string word;
    while (words >> word) {
      // line.size() counts the indent or lead too, so the width is measured in whole output
      // columns.
      if (!empty && line.size() + 1 + word.size() > static_cast<size_t>(kUsageWidth)) end();
      line += (empty ? "" : " ") + word;
      empty = false;
    }
  }
  // The final line is written if it holds words, or if nothing was written yet, so the result is
  // never empty.
  if (!empty || out.empty()) out += Restore(line) + "\n";
  return out;
}

// Keeps the first character and lowers the rest: "EXIT STATUS" becomes "Exit status:".
std::string Title(const std::string& name) {
  std::string title = name;
  for (size_t i = 1; i < title.size(); ++i) title[i] = static_cast<char>(::tolower(title[i]));
  return title + ":";
}

// Item text starts at a shared column of 2 + longest tag (capped at kLongestInlineTag) + 2; a
// longest tag "-v, --verbose" of 13 characters gives column 17. Only tags over 20 characters can
// overflow it, and those go on a line of their own.
std::string SectionText(const Section& section) {
  size_t tags = 0;
  for (const Block& block : section.blocks) {
    if (block.kind == Block::Kind::Item) tags = std::max(tags, block.tag.size());
  }
  const size_t column = 2 + std::min(tags, kLongestInlineTag) + 2;
  std::string out = "\n" + Title(section.name) + "\n";
  const Block* previous = nullptr;
  for (const Block& block : section.blocks) {
    // No blank line goes before the first block, after a heading, or between consecutive items.
    const bool together = previous == nullptr || previous->kind == Block::Kind::Heading ||
                          (previous->kind == Block::Kind::Item && block.kind == Block::Kind::Item);
    if (!together) out += "\n";
    switch (block.kind) {
      case Block::Kind::Heading:
        out += Restore(block.text) + ":\n";
        break;
      case Block::Kind::Paragraph:
        out += Fill(block.text, 2);
        break;
      case Block::Kind::Verbatim: {
        std::istringstream lines(block.text);
        std::string line;
        while (std::getline(lines, line)) out += "  " + Restore(line) + "\n";
        break;
      }
      case Block::Kind::Item: {
        std::string lead = "  " + block.tag;
        if (lead.size() + 2 > column) {
          out += Restore(lead) + "\n";
          lead.clear();
        } else {
          // Pads the tag with blanks to the column, so Fill puts the first word right there.
          lead.resize(column, ' ');
        }
        out += Fill(block.text, column, lead);
        break;
      }
    }
    previous = &block;
  }
  return out;
}

// Returns the first section of that name; later duplicates are ignored. The pointer lives only as
// long as the reader.
const Section* Find(const std::vector<Section>& sections, const std::string& name) {
  for (const Section& section : sections) {
    if (section.name == name) return &section;
  }
  return nullptr;
}

}  // namespace

bool UsageFromManPage(const std::string& page, std::string& text, std::string& error) {
  PageReader reader;
  if (!reader.Read(page, error)) return false;
  const Section* synopsis = Find(reader.Sections(), "SYNOPSIS");
  if (synopsis == nullptr || synopsis->blocks.empty()) {
    error = "the page has no SYNOPSIS";
    return false;
  }
  text.clear();
  // Every synopsis line, from .br or verbatim breaks, becomes its own line with its whitespace
  // collapsed; the first follows "Usage: " and the rest are indented seven blanks to line up under
  // it.
  for (const Block& block : synopsis->blocks) {
    std::istringstream lines(block.text);
    std::string line;
    while (std::getline(lines, line)) {
      std::istringstream words(line);
      std::string word, joined;
      while (words >> word) joined += (joined.empty() ? "" : " ") + word;
      text += (text.empty() ? "Usage: " : "       ") + Restore(joined) + "\n";
    }
  }
  if (const Section* description = Find(reader.Sections(), "DESCRIPTION")) {
    // Only the first block of DESCRIPTION is used, filled with no indent whatever its kind.
    if (!description->blocks.empty()) text += Fill(description->blocks.front().text, 0);
  }
  for (const char* name : {"OPTIONS", "EXIT STATUS"}) {
    if (const Section* section = Find(reader.Sections(), name)) text += SectionText(*section);
  }
  if (!reader.Name().empty()) text += "\nMore in the manual page: man " + reader.Name() + "\n";
  return true;
}

// Each line becomes one quoted literal ending in "\n"; adjacent literals join, and the closing ""
// keeps the initializer valid even for empty text.
std::string UsageHeader(const std::string& text, const std::string& pageName) {
  std::string out = "// The text of --help, made from the manual page " + pageName +
                    " when the program is built.\n#pragma once\n\ninline constexpr const char "
                    "kHelpText[] =\n";
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    out += "    \"";
    for (unsigned char c : line) {
      if (c == '\\' || c == '"') {
        out += '\\';
        out += static_cast<char>(c);
      } else if (c < 0x20 || c >= 0x7F) {
        // Always three octal digits, so a following digit cannot extend the escape; byte 0xE9
        // becomes \351.
        const char octal[] = {'\\', static_cast<char>('0' + (c >> 6)),
                              static_cast<char>('0' + ((c >> 3) & 7)),
                              static_cast<char>('0' + (c & 7)), '\0'};
        out += octal;
      } else {
        out += static_cast<char>(c);
      }
    }
    out += "\\n\"\n";
  }
  return out + "    \"\";\n";
}

}  // namespace quillon::tools
