// The help compiler: turns the readable help source into the binary help file.
//
// Source: lines beginning with "#" are comments. "@page Title" starts a page; the lines that
// follow, up to the next "@page", are its body (blank lines at its end are dropped). In a body
// line, "_Title_" is a cross-reference to the page of that title and "_text|Title_" one that
// shows text; a line holds at most one. The first page is the root. Every page must be
// reachable from the root through cross-references, since help finds a page by searching the
// tree from there.
#pragma once

#include <string>

namespace quillon::tools {

// Lines of a page and characters of a line that still fit a help window on a 25-row screen.
inline constexpr int kMaxHelpLines = 20;
inline constexpr int kMaxHelpWidth = 76;

// Compiles source into the bytes of the help file. On an error returns false with a message
// naming the source line.
bool CompileHelp(const std::string& source, std::string& output, std::string& error);

}  // namespace quillon::tools
