/*
 * Tests UsageFromManPage, which turns a roff manual page into the text of --help or refuses it
 * with an error naming the offending line, and UsageHeader, which wraps that text in a C++ header.
 * Each test feeds a whole page as a string and compares the full result, so any change to layout,
 * escapes or error wording shows up as a mismatch.
 */
#include "usage_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillon::tools {
namespace {

// A page with what the help shows: a two-line synopsis, a description of two paragraphs,
// options with a paragraph, short and long tags, a sub-heading and an example, exit statuses,
// and a section the help leaves out (whose .RS the help could not show).
const std::string kPage = R"(.\" a comment
.TH DEMO 1 2026-01-01 "Demo 1.0" "User Commands"
.SH NAME
demo \- shows the help
.SH SYNOPSIS
.B demo \-\-listen
.IB host : port
.RI [ options ]
.br
.B demo
.RB [ \-\-pass
.IR N \ |
.BR \-\-script " N" ]
.SH DESCRIPTION
Does \fBthings\fR in the \(lqcurrent\(rq directory,
one at a time.
.PP
This second paragraph is only in the manual page.
.SH OPTIONS
Switches may begin with / or \-.
.TP
.B /V
write the screen through the BIOS, a sentence long enough to be filled onto a second line of
the help
.TP
.BI \-\-reject\-choice\-once " text"
reject once
.SS "For tests"
.TP
.BI \-\-seed " file"
the world's seed (don\(aqt change it)
.PP
For example:
.EX
demo \-\-seed  my.seed
.EE
.SH "EXIT STATUS"
.TP
.B 0
done
.SH FILES
.RS
.I demo.db
.RE
)";

TEST(UsageTextTest, TheHelpIsTheSynopsisTheFirstParagraphTheOptionsAndTheExitStatuses) {
  std::string text;
  std::string error;
  ASSERT_TRUE(UsageFromManPage(kPage, text, error)) << error;
  EXPECT_EQ(text,
            "Usage: demo --listen host:port [options]\n"
            "       demo [--pass N | --script N]\n"
            "Does things in the \"current\" directory, one at a time.\n"
            "\n"
            "Options:\n"
            "  Switches may begin with / or -.\n"
            "\n"
            "  /V                    write the screen through the BIOS, a sentence long\n"
            "                        enough to be filled onto a second line of the help\n"
            "  --reject-choice-once text\n"
            "                        reject once\n"
            "\n"
            "For tests:\n"
            "  --seed file           the world's seed (don't change it)\n"
            "\n"
            "  For example:\n"
            "\n"
            "  demo --seed  my.seed\n"
            "\n"
            "Exit status:\n"
            "  0  done\n"
            "\n"
            "More in the manual page: man demo\n");
}

TEST(UsageTextTest, WhatTheHelpCannotShowIsRefusedWithItsLine) {
  struct Case {
    std::string page;
    std::string error;
  };
  const std::string head = ".TH X 1\n.SH SYNOPSIS\n.B x\n.SH OPTIONS\n";  // lines 1-4
  const std::vector<Case> cases = {
      {head + ".RS\n", "line 5: the help cannot show the request .RS"},
      {head + ".TP\n.PP\n", "line 6: a .TP needs its tag on the next line"},
      {head + "a \\(bu b\n", "line 5: the help cannot show the character \\(bu"},
      {head + "\\f(CWcode\n", "line 5: the help cannot show the font escape \\f("},
      {head + "\\*(Tm\n", "line 5: the help cannot show the escape \\*"},
      {head + "ends in \\\n", "line 5: a line ends in a backslash"},
      {".TH X 1\n.SH DESCRIPTION\ntext\n", "the page has no SYNOPSIS"},
  };
  // Each case must fail with exactly its message. The page is streamed on failure so that the
  // failing case can be told apart.
  for (const Case& c : cases) {
    std::string text;
    std::string error;
    EXPECT_FALSE(UsageFromManPage(c.page, text, error)) << c.page;
    EXPECT_EQ(error, c.error) << c.page;
  }
}

TEST(UsageTextTest, TheHeaderQuotesTheTextAsACxxString) {
  EXPECT_EQ(UsageHeader("say \"a\\b\"\n\n", "x.1"),
            "// The text of --help, made from the manual page x.1 when the program is built.\n"
            "#pragma once\n"
            "\n"
            "inline constexpr const char kHelpText[] =\n"
            "    \"say \\\"a\\\\b\\\"\\n\"\n"
            "    \"\\n\"\n"
            "    \"\";\n");
}

}  // namespace
}  // namespace quillon::tools
