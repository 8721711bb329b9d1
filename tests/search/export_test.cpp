// The export into the mail formats, read back by their own readers: Python's mailbox module reads
// every message with its headers and body byte for byte, and mutt (Debian's, in a detached tmux)
// opens the mbox and the Maildir and counts the messages. An export repeated adds only what is
// new; a failed one leaves the mbox as it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "search/message_export.h"
#include "search/search_fixture.h"

namespace quillon::search {
namespace {

// Runs a shell command and returns what it wrote to standard output; if popen fails the result is
// empty, and the exit status is never looked at.
std::string RunCommand(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    // Reads in 4096-byte blocks until fread returns 0 at the end of the pipe.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    pclose(pipe);
  }
  return output;
}

bool Have(const char* program) {
  // True only when the shell finds the program; its output is thrown away.
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Every message as Python's mailbox reads it, sorted by Message-ID: the headers of interest
// and the body's bytes.
std::string ReadWithPython(const std::string& directory, const std::string& kind,
                           const std::string& path) {
  const std::string script = directory + "/read_mail.py";
  // The script opens the mailbox without creating it, sorts the messages by Message-ID with an
  // empty key for a missing one, prints the count, then each present header of the list and the
  // decoded body between "--" and "==".
  std::ofstream(script) << R"(import mailbox, sys
kind, path = sys.argv[1], sys.argv[2]
box = mailbox.mbox(path, create=False) if kind == 'mbox' else mailbox.Maildir(path, create=False)
messages = sorted(box, key=lambda m: m['Message-ID'] or '')
out = sys.stdout.buffer
out.write(b'%d messages\n' % len(messages))
for m in messages:
    for h in ['From', 'To', 'Cc', 'Date', 'Subject', 'Message-ID', 'In-Reply-To',
              'X-Orvia-GuildHouse', 'X-Orvia-Category', 'X-Orvia-Topic', 'X-Orvia-Item',
              'Content-Type']:
        if m[h] is not None:
            out.write(('%s: %s\n' % (h, m[h])).encode('utf-8'))
    out.write(b'--\n' + m.get_payload(decode=True) + b'==\n')
)";
  // Standard error is merged into the result, so a Python traceback shows in a failed comparison
  // instead of an empty string.
  return RunCommand("python3 '" + script + "' " + kind + " '" + path + "' 2>&1");
}

// The number of messages mutt shows in its status line for the mbox or Maildir, or -1.
int MuttCount(const std::string& directory, const std::string& path) {
  const std::string rc = directory + "/muttrc";
  // The status line is set to show the message count between fixed words, so the count can be
  // found on the screen.
  std::ofstream(rc) << "set folder=" << directory << "\nset spoolfile=" << path
                    << "\nset status_format=\"count=%m end\"\n";
  // The tmux socket name carries the process id, so test processes running at once use separate
  // tmux servers.
  const std::string socket = "quillon-mutt-" + std::to_string(getpid());
  const std::string tmux = "tmux -L " + socket + " ";
  // HOME points at the test directory and -n skips the system configuration, so only the written
  // muttrc is read; -R opens the mailbox read-only.
  std::system((tmux + "new-session -d -x 100 -y 20 \"HOME=" + directory +
               " TERM=xterm mutt -n -F " + rc + " -R -f " + path + "\"")
                  .c_str());
  int count = -1;
  const std::regex status("count=([0-9]+) end");
  // Polls the pane up to 100 times, 100 ms apart, about ten seconds, until the status line
  // appears; otherwise the count stays -1.
  for (int i = 0; i < 100 && count < 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::smatch match;
    std::string screen = RunCommand(tmux + "capture-pane -p 2>/dev/null");
    if (std::regex_search(screen, match, status)) count = std::stoi(match[1]);
  }
  // Ends the tmux server and mutt with it, whether or not a count was read.
  std::system((tmux + "kill-server >/dev/null 2>&1").c_str());
  return count;
}

class ExportTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    // Two board messages of category 2, topic 1: the second one's author has quotes in the name,
    // its body opens with ">From" and it carries its own date, while the first keeps the default
    // 870301 12:34.
    WriteBase("PCPROG", Joined({BoardMessage(2, 1, 1, "KPL20417 [Ada Whitcombe]", "Lens cleaning",
                                             {"Use a soft brush.", "From the top, gently."}),
                                BoardMessage(2, 1, 2, "BXT11111 [Sam \"Ace\" Orr]", "Lens cleaning",
                                             {">From what I know, never with a cloth.", "", "Sam"},
                                             "870302 08:05")}));
    // One mail item whose To list goes on onto an indented line and which has a cc line; both show
    // up as addresses in the expected headers.
    WriteBase("MAIL", {{"P 200?REA"},
                       {"Item 1021", true},
                       {"Date: 870303 09:10"},
                       {"From: KPL20417 Ada Whitcombe"},
                       {"Sub: Receipts"},
                       {"To: J.DOE"},
                       {"    BXT11111"},
                       {""},
                       {"cc: QQQ00001"},
                       {""},
                       {"Here they are."},
                       {"=END="}});
    // A message saved with S, holding a character of code page 437.
    WriteFile("INPUT.TXT",
              "PC Programmers\r\nTopic 8  Message 1 of 1  860101 10:00\r\n"
              "KPL20417 [Ada Whitcombe]\r\nSub: Caf\x82 chat\r\n\r\nA caf\x82 at 5\x9c.\r\n"
              "----------\r\n");
  }

  bool Export(MailFormat format, const std::string& name, ExportCounts& counts,
              std::vector<Source> sources = {}) {
    // An empty list means every source.
    if (sources.empty()) sources = AllSources();
    std::string problem;
    // The target is a host path inside the test drive; on failure the problem text is printed with
    // the failed expectation.
    bool ok = ExportSources(sources, format, Host(name), counts, problem);
    EXPECT_TRUE(ok) << problem;
    return ok;
  }

  // Sorted by Message-ID.
  const std::string kExpected =
      "4 messages\n"
      "From: \"Ada Whitcombe\" <KPL20417@orvia.invalid>\n"
      "Date: Wed, 01 Jan 1986 10:00:00 -0000\n"
      "Subject: =?utf-8?B?Q2Fmw6kgY2hhdA==?=\n"
      "Message-ID: <b615.0.8.1@orvia.invalid>\n"
      "X-Orvia-GuildHouse: PC Programmers\n"
      "X-Orvia-Topic: 8\n"
      "Content-Type: text/plain; charset=utf-8\n"
      "--\nA caf\xC3\xA9 at 5\xC2\xA3.\n==\n"
      "From: \"Ada Whitcombe\" <KPL20417@orvia.invalid>\n"
      "Date: Sun, 01 Mar 1987 12:34:00 -0000\n"
      "Subject: Lens cleaning\n"
      "Message-ID: <b615.2.1.1@orvia.invalid>\n"
      "X-Orvia-GuildHouse: PC Programmers\n"
      "X-Orvia-Category: 2\n"
      "X-Orvia-Topic: 1\n"
      "Content-Type: text/plain; charset=utf-8\n"
      "--\nUse a soft brush.\nFrom the top, gently.\n==\n"
      "From: \"Sam \\\"Ace\\\" Orr\" <BXT11111@orvia.invalid>\n"
      "Date: Mon, 02 Mar 1987 08:05:00 -0000\n"
      "Subject: Lens cleaning\n"
      "Message-ID: <b615.2.1.2@orvia.invalid>\n"
      "In-Reply-To: <b615.2.1.1@orvia.invalid>\n"
      "X-Orvia-GuildHouse: PC Programmers\n"
      "X-Orvia-Category: 2\n"
      "X-Orvia-Topic: 1\n"
      "Content-Type: text/plain; charset=utf-8\n"
      "--\n>From what I know, never with a cloth.\n\nSam\n==\n"
      "From: \"Ada Whitcombe\" <KPL20417@orvia.invalid>\n"
      "To: J.DOE@orvia.invalid, BXT11111@orvia.invalid\n"
      "Cc: QQQ00001@orvia.invalid\n"
      "Date: Tue, 03 Mar 1987 09:10:00 -0000\n"
      "Subject: Receipts\n"
      "Message-ID: <m1021@orvia.invalid>\n"
      "X-Orvia-Item: 1021\n"
      "Content-Type: text/plain; charset=utf-8\n"
      "--\nHere they are.\n==\n";
};

TEST_F(ExportTest, PythonReadsEveryMessageOfTheMaildirWhole) {
  if (!Have("python3")) GTEST_SKIP() << "python3 is not installed";
  ExportCounts counts;
  ASSERT_TRUE(Export(MailFormat::Maildir, "MAILDIR", counts));
  EXPECT_EQ(counts.Added, 4);
  // The whole output is compared, so a changed header, an order other than by Message-ID, or a
  // single changed body byte fails the test.
  EXPECT_EQ(ReadWithPython(drive.Root(), "maildir", Host("MAILDIR")), kExpected);
  // Written in tmp/, moved into new/: nothing is left in tmp/.
  EXPECT_TRUE(std::filesystem::is_empty(drive.Path() / "MAILDIR" / "tmp"));
}

TEST_F(ExportTest, PythonReadsTheMboxWithItsFromLinesQuoted) {
  if (!Have("python3")) GTEST_SKIP() << "python3 is not installed";
  ExportCounts counts;
  ASSERT_TRUE(Export(MailFormat::Mbox, "ORVIA.MBX", counts));
  EXPECT_EQ(counts.Added, 4);
  // mboxrd: the readers keep the quoting; every "From " line of a body has one ">" more.
  std::string quoted = std::regex_replace(kExpected, std::regex("\n(>*)From the"), "\n>$1From the");
  quoted = std::regex_replace(quoted, std::regex("\n>From what"), "\n>>From what");
  EXPECT_EQ(ReadWithPython(drive.Root(), "mbox", Host("ORVIA.MBX")), quoted);
  const std::string mbox = FileText("ORVIA.MBX");
  // The file starts with the board message of 1 March 1987, not the archived message of 1986, so
  // the messages are not written in date order.
  EXPECT_TRUE(mbox.starts_with("From KPL20417@orvia.invalid Sun Mar  1 12:34:00 1987\n")) << mbox;
  EXPECT_NE(mbox.find("\n>From the top, gently.\n"), std::string::npos);
  EXPECT_NE(mbox.find("\n>>From what I know"), std::string::npos);
}

TEST_F(ExportTest, AnExportRepeatedAddsOnlyWhatIsNew) {
  for (MailFormat format : {MailFormat::Mbox, MailFormat::Maildir}) {
    const std::string name = format == MailFormat::Mbox ? "AGAIN.MBX" : "AGAIN";
    ExportCounts counts;
    ASSERT_TRUE(Export(format, name, counts));
    EXPECT_EQ(counts.Added, 4);
    // The second export finds all four already there and adds none.
    ASSERT_TRUE(Export(format, name, counts));
    EXPECT_EQ(counts.Added, 0);
    EXPECT_EQ(counts.Present, 4);
    // A mail program moved a message to cur/ and marked it seen; one more letter came.
    if (format == MailFormat::Maildir) {
      // The renamed file keeps its name with a flag suffix and moves directory, yet the next
      // export still counts it as present.
      auto first = *std::filesystem::directory_iterator(drive.Path() / name / "new");
      std::filesystem::rename(
          first.path(), drive.Path() / name / "cur" / (first.path().filename().string() + ":2,S"));
    }
    // The mail base now holds only item 1022, so the next export sees three board messages already
    // there and one new mail item.
    WriteBase("MAIL", {{"P 200?REA"},
                       {"Item 1022", true},
                       {"From: X Y"},
                       {"Sub: New"},
                       {""},
                       {"Fresh."},
                       {"=END="}});
    ASSERT_TRUE(Export(format, name, counts));
    EXPECT_EQ(counts.Added, 1);
    EXPECT_EQ(counts.Present, 3);
    // Puts an item 1021 back into the mail base, so the next format's first export again starts
    // from four messages.
    WriteBase("MAIL", {{"P 200?REA"},
                       {"Item 1021", true},
                       {"From: X Y"},
                       {"Sub: Old"},
                       {""},
                       {"Again."},
                       {"=END="}});
  }
}

TEST_F(ExportTest, OneGuildHouseOrTheMailAlone) {
  std::vector<Source> sources = AllSources();
  std::string error;
  // "mail" keeps only the mail, which holds one item.
  ASSERT_TRUE(SelectSources("mail", sources, error));
  ExportCounts counts;
  ASSERT_TRUE(Export(MailFormat::Mbox, "MAIL.MBX", counts, sources));
  EXPECT_EQ(counts.Added, 1);
  sources = AllSources();
  // "a" keeps GuildHouse A: its two board messages and its archived message.
  ASSERT_TRUE(SelectSources("a", sources, error));
  ASSERT_TRUE(Export(MailFormat::Mbox, "BOARD.MBX", counts, sources));
  EXPECT_EQ(counts.Added, 3);
}

TEST_F(ExportTest, AnMboxIsAppendedToAfterWhatItHeld) {
  // Another program's mbox whose last line has no end.
  WriteFile("OLD.MBX", "From x@y Sat Jan  1 00:00:00 2000\nSubject: old\n\nold text");
  ExportCounts counts;
  ASSERT_TRUE(Export(MailFormat::Mbox, "OLD.MBX", counts));
  const std::string mbox = FileText("OLD.MBX");
  // The old last line gets its newline and then an empty line before the first new "From " line,
  // so the old message ends where it did.
  EXPECT_TRUE(
      mbox.starts_with("From x@y Sat Jan  1 00:00:00 2000\nSubject: old\n\nold text\n\n"
                       "From KPL20417@orvia.invalid "))
      << mbox;
  if (Have("python3")) {
    // The four new messages and the old one make five.
    EXPECT_TRUE(ReadWithPython(drive.Root(), "mbox", Host("OLD.MBX")).starts_with("5 messages\n"));
  }
}

TEST_F(ExportTest, AFailedExportLeavesTheMboxAsItWas) {
  WriteFile("KEEP.MBX", "From x@y Sat Jan  1 00:00:00 2000\nSubject: old\n\nold\n\n");
  // A folder of that name cannot be an mbox; a name in a folder that is missing has no place.
  std::string problem;
  ExportCounts counts;
  // The first target lies in a folder that does not exist; the problem text names the failure.
  EXPECT_FALSE(
      ExportSources(AllSources(), MailFormat::Mbox, Host("NOWHERE/X.MBX"), counts, problem));
  EXPECT_NE(problem.find("cannot be opened"), std::string::npos) << problem;
  std::filesystem::create_directory(drive.Path() / "DIR.MBX");
  // A directory is given as the mbox, then below a plain file as the Maildir; both exports fail.
  EXPECT_FALSE(ExportSources(AllSources(), MailFormat::Mbox, Host("DIR.MBX"), counts, problem));
  WriteFile("PLAIN", "not a folder");
  EXPECT_FALSE(ExportSources(AllSources(), MailFormat::Maildir, Host("PLAIN"), counts, problem));
  // The existing mbox is compared byte for byte after the failed exports.
  EXPECT_EQ(FileText("KEEP.MBX"), "From x@y Sat Jan  1 00:00:00 2000\nSubject: old\n\nold\n\n");
}

TEST_F(ExportTest, MuttOpensTheMboxAndTheMaildirAndCountsTheMessages) {
  // Both programs are needed: mutt runs inside a detached tmux session whose screen is read.
  if (!Have("mutt") || !Have("tmux")) GTEST_SKIP() << "mutt or tmux is not installed";
  ExportCounts counts;
  ASSERT_TRUE(Export(MailFormat::Mbox, "ORVIA.MBX", counts));
  ASSERT_TRUE(Export(MailFormat::Maildir, "MAILDIR", counts));
  EXPECT_EQ(MuttCount(drive.Root(), Host("ORVIA.MBX")), 4);
  EXPECT_EQ(MuttCount(drive.Root(), Host("MAILDIR")), 4);
}

}  // namespace
}  // namespace quillon::search
