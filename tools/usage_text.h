// The text of a program's --help, made from its manual page, so that the options are written
// once. The help is the synopsis as "Usage:" lines, the first paragraph of the description, then
// the sections OPTIONS and EXIT STATUS with their sub-headings, paragraphs and tagged
// paragraphs, filled to 79 columns.
//
// The page is read as man(7) source, of which these sections may use: .SH, .SS, .PP (.P, .LP),
// .TP, .br, .EX/.EE and .nf/.fi, the font macros (.B, .I, .BR, .RB, .BI, .IB, .IR, .RI) and the
// escapes \- \e \& "\ " \fB \fI \fR \fP \(aq \(lq \(rq. Anything else there is an error, so that
// the help never shows roff it did not understand; the other sections are not read.
#pragma once

#include <string>

namespace quillon::tools {

inline constexpr int kUsageWidth = 79;

// Makes the help text of the page; false with a message naming the line when the page uses
// what the help cannot show, or lacks a synopsis.
bool UsageFromManPage(const std::string& page, std::string& text, std::string& error);

// The help text as a C++ header defining `inline constexpr const char kHelpText[]`.
std::string UsageHeader(const std::string& text, const std::string& pageName);

}  // namespace quillon::tools
