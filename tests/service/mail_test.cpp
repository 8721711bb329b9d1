// OV Mail at page 200, driven with the commands the system sends and read the way it reads
// them: the announcement at log-on, the listing of new letters as the mail capture splits it,
// letters entered, answered and forwarded at the mail command prompt, letters with a file, and
// the file queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/board_dates.h"
#include "core/mail_store.h"
#include "core/service.h"
#include "core/text.h"
#include "core/xmodem.h"
#include "service/board_driver.h"
#include "service/call_driver.h"
#include "service/xmodem_peer.h"

namespace quillon::orviad {
namespace {

using testing::CallDriver;
using testing::LineBack;
using testing::Lines;
using testing::SeedPath;
using testing::TypeBlock;

constexpr const char* kDemo = "HRQ93861,MOSSFERN";

// What the system's mail reading keeps of a listing: the output after the first line end (the
// line of its own command), up to the prompt line that was current before, as lines; the lines
// that open a letter (the first one containing "Item", then each after "=END="); and the item
// numbers of the letters that say they carry a file.
struct MailCapture {
  std::vector<std::string> lines;
  std::vector<std::size_t> letters;
  std::vector<std::string> fileItems;
  bool endedAtPrompt = false;

  // The value of the header line `label` ("From:") of letter `n`; empty when it has none.
  std::string Header(std::size_t n, const std::string& label) const {
    for (std::size_t k = letters.at(n); k < lines.size() && lines[k] != "=END="; ++k) {
      if (lines[k].starts_with(label + " ")) return lines[k].substr(label.size() + 1);
    }
    return {};
  }
};

MailCapture Capture(const std::string& output, const std::string& endPrompt) {
  MailCapture capture;
  std::size_t echoEnd = output.find('\r');
  std::string text = echoEnd == std::string::npos ? std::string() : output.substr(echoEnd + 1);
  if (text.starts_with("\n")) text.erase(0, 1);
  capture.lines = Lines(text);
  capture.endedAtPrompt = !capture.lines.empty() && capture.lines.back() == endPrompt;
  if (capture.endedAtPrompt) capture.lines.pop_back();
  std::string previous = "=END=";
  std::string item;
  for (std::size_t k = 0; k < capture.lines.size(); ++k) {
    const std::string& line = capture.lines[k];
    if (line.find("Item") != std::string::npos &&
        (capture.letters.empty() || previous == "=END=")) {
      capture.letters.push_back(k);
    }
    if (line.starts_with("Item ")) {
      item = line.substr(5, 7);
    } else if (!item.empty() && line.starts_with("This letter has a file")) {
      capture.fileItems.push_back(item);
      item.clear();
    }
    if (!line.empty()) previous = line;
  }
  return capture;
}

class Mail : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(service_.Ok()) << service_.Error(); }

  // A service date on which no circular goes out, and one on which only the one every three
  // days does.
  static std::string Date(bool circularDay) {
    for (long day = DayNumber("911213");; ++day) {
      bool every3 = day % 3 == 0;
      bool every7 = day % 7 == 0;
      if (circularDay ? every3 && !every7 : !every3 && !every7) return DateOfDay(day);
    }
  }

  std::unique_ptr<CallDriver> LogOn(const std::string& logOn, const std::string& prompt,
                                    CallOptions options = {}) {
    if (options.today == CallOptions().today) options.today = Date(false);
    auto line = std::make_unique<CallDriver>(service_, options);
    EXPECT_TRUE(line->LogOn(logOn, prompt)) << line->output();
    return line;
  }

  // Sends `command` and returns its output up to the prompt `prompt`.
  static std::string Command(CallDriver& line, const std::string& command,
                             const std::string& prompt) {
    line.Take();
    EXPECT_TRUE(line.Command(command, prompt)) << command << "\n" << line.output();
    return line.Take();
  }

  Database& db() { return service_.db(); }
  std::int64_t ItemOf(const std::string& subject) {
    Statement query = db().Prepare("SELECT MAX(item) FROM mail_letters WHERE subject = ?");
    query.Bind(1, subject);
    return query.Step() ? query.Int(0) : 0;
  }
  std::int64_t Stored() {
    Statement query = db().Prepare("SELECT COUNT(*) FROM mail_letters");
    return query.Step() ? query.Int(0) : -1;
  }
  std::int64_t Unread(const char* user) { return CountUnread(db(), AddressOf(db(), user)); }

  Service service_{":memory:", SeedPath()};
};

TEST_F(Mail, LogOnAnnouncesTheUnreadLettersAndCircularsArriveOnceADay) {
  auto line = LogOn(kDemo, "P 1?");
  EXPECT_NE(line->output().find("\r\nYou have 3 LETTERS WAITING in OV Mail.\r\n"),
            std::string::npos)
      << line->output();

  CallOptions news;
  news.today = Date(true);
  for (int call = 0; call < 2; ++call) {
    auto again = LogOn(kDemo, "P 1?", news);
    EXPECT_NE(again->output().find("You have 4 LETTERS WAITING"), std::string::npos)
        << "the news came on the first call of the day only";
  }
  std::optional<Letter> circular = LetterFor(db(), "J.DOE", ItemOf("Orvia News for " + news.today));
  ASSERT_TRUE(circular.has_value());
  EXPECT_EQ(circular->sender, "ORVIA.NEWS");
  EXPECT_EQ(circular->sent, news.today);
}

TEST_F(Mail, ReadListsTheNewLettersTheWayTheCaptureSplitsThemAndMarksThemRead) {
  auto line = LogOn(kDemo, "P 1?");
  line->Take();
  ASSERT_TRUE(line->Command("READ", "P 1?"));
  MailCapture capture = Capture(line->Take(), "P 1?");
  ASSERT_TRUE(capture.endedAtPrompt);
  ASSERT_EQ(capture.letters.size(), 3u);
  EXPECT_GT(capture.letters[0], 0u) << "the first captured line is no letter's";
  EXPECT_EQ(capture.lines[capture.letters[0]], "Item " + ItemText(ItemOf("Welcome to OV Mail")));

  // The lines the system's reply form reads: From: (the sender's address first), Sub:, and the
  // addressees one a line after To: and cc:, each list ended by an empty line.
  EXPECT_EQ(capture.Header(0, "From:"), "ORVIA.HELP Orvia Member Services");
  EXPECT_EQ(capture.Header(1, "Sub:"), "Black Krim seeds");
  std::size_t to = capture.letters[1];
  while (!capture.lines[to].starts_with("To:")) ++to;
  EXPECT_EQ(std::vector<std::string>(capture.lines.begin() + to, capture.lines.begin() + to + 4),
            (std::vector<std::string>{"To: J.DOE", "", "cc: M.PENHALE", ""}));
  EXPECT_EQ(capture.fileItems, std::vector<std::string>{ItemText(ItemOf("UART notes"))});
  EXPECT_EQ(Unread("HRQ93861"), 0);

  ASSERT_TRUE(line->Command("READ", "P 1?"));
  EXPECT_TRUE(Capture(line->Take(), "P 1?").letters.empty()) << "read letters are not listed";
}

TEST_F(Mail, ListAtTheCommandPromptKeepsLetterTextFromLookingLikeHeaders) {
  LetterDraft draft;
  draft.sender = "A.WHITCOMBE";
  draft.to = {"J.DOE"};
  draft.subject = "Tricky";
  draft.body = "Item 12 is fine.\n=END=\nThis letter has a file, or so they say.\nThe end.";
  draft.sent = "911213";
  draft.time = "10:00";
  ASSERT_NE(StoreLetter(db(), draft), 0);
  MarkRead(db(), "J.DOE", {ItemOf("Welcome to OV Mail"), ItemOf("Black Krim seeds")});
  MarkRead(db(), "J.DOE", {ItemOf("UART notes")});

  auto line = LogOn(std::string(kDemo) + ",200;9", "Command?");
  line->Take();
  ASSERT_TRUE(line->Command("LIST", "Command?"));
  MailCapture capture = Capture(line->Take(), "Command?");
  ASSERT_TRUE(capture.endedAtPrompt);
  ASSERT_EQ(capture.letters.size(), 1u);
  EXPECT_TRUE(capture.fileItems.empty());
  std::vector<std::string> tail(capture.lines.end() - 5, capture.lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{">Item 12 is fine.",
                                            ">=END=", ">This letter has a file, or so they say.",
                                            "The end.", "=END="}));
}

TEST_F(Mail, ACarrierLostDuringTheListingLeavesTheLettersUnread) {
  CallOptions options;
  options.dropAt = drop::kMail;
  auto line = LogOn(kDemo, "P 1?", options);
  line->Send("READ\r");
  line->Run(5);
  EXPECT_TRUE(line->call().HungUp());
  EXPECT_NE(line->output().find("Item "), std::string::npos);
  EXPECT_EQ(Unread("HRQ93861"), 3);
}

TEST_F(Mail, LettersEnteredAnsweredAndForwardedAreStoredForTheirAddressees) {
  auto line = LogOn(kDemo, "P 1?");
  // A new letter, as the system enters one: ENTER, addressee, copies, subject, the text block.
  Command(*line, "M200;9", "Command?");
  ASSERT_TRUE(line->Command("ENTER", ":"));
  ASSERT_TRUE(line->Command("KPL20417", ":")) << "a user number names the member's mailbox";
  ASSERT_TRUE(line->Command("M.PENHALE,J.DOE", ":"));
  ASSERT_TRUE(line->Command("Seed swap", ">"));
  ASSERT_TRUE(TypeBlock(*line, {"Shall we swap seeds in spring?", "", "J."}));
  Command(*line, "*S", "Command?");
  std::optional<Letter> entered = LetterFor(db(), "A.WHITCOMBE", ItemOf("Seed swap"));
  ASSERT_TRUE(entered.has_value());
  EXPECT_EQ(entered->sender, "J.DOE");
  EXPECT_EQ(entered->to, std::vector<std::string>{"A.WHITCOMBE"});
  EXPECT_EQ(entered->cc, (std::vector<std::string>{"M.PENHALE", "J.DOE"}));
  EXPECT_EQ(entered->body, "Shall we swap seeds in spring?\n\nJ.");
  EXPECT_EQ(entered->sent, Date(false));

  // A reply with the copies the system puts into the text as "*ACC," lines.
  std::string krim = ItemText(ItemOf("Black Krim seeds"));
  ASSERT_TRUE(line->Command("REPLY " + krim, ">"));
  ASSERT_TRUE(TypeBlock(*line, {"", "*ACC,M.PENHALE", "Thank you, Ada."}));
  Command(*line, "*S", "Command?");
  std::optional<Letter> reply = LetterFor(db(), "A.WHITCOMBE", ItemOf("Re: Black Krim seeds"));
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->to, std::vector<std::string>{"A.WHITCOMBE"});
  EXPECT_EQ(reply->cc, std::vector<std::string>{"M.PENHALE"});
  EXPECT_EQ(reply->body, "\nThank you, Ada.");

  // A forward takes the letter's file along into the new addressee's file queue.
  std::string uart = ItemText(ItemOf("UART notes"));
  Command(*line, "FORWARD " + uart + " T.MEMBER", "Command?");
  std::optional<Letter> forwarded = LetterFor(db(), "T.MEMBER", ItemOf("Fwd: UART notes"));
  ASSERT_TRUE(forwarded.has_value());
  EXPECT_EQ(forwarded->fileName, "UARTNOTE.TXT");
  EXPECT_EQ(LetterFile(db(), forwarded->item), LetterFile(db(), ItemOf("UART notes")));
  EXPECT_EQ(CountQueued(db(), "T.MEMBER"), 1);
  Command(*line, "EXI", "P 200?");

  // The addressee hears of the letter at log-on and reads it.
  auto ada = LogOn("KPL20417,HEDGEROW", "P 1?");
  EXPECT_NE(ada->output().find("You have 2 LETTERS WAITING"), std::string::npos);
  ada->Take();
  ASSERT_TRUE(ada->Command("READ", "P 1?"));
  MailCapture capture = Capture(ada->Take(), "P 1?");
  ASSERT_EQ(capture.letters.size(), 2u);
  EXPECT_EQ(capture.Header(0, "From:"), "J.DOE Quillon Demo Member");
}

TEST_F(Mail, CommandsThatNameNoSuchLetterOrMemberSendNothing) {
  auto line = LogOn(std::string(kDemo) + ",200;9", "Command?");
  std::string theirs = ItemText(ItemOf("Your question about OUT2"));  // to T.MEMBER only
  struct Case {
    std::vector<std::string> commands;  // all but the last answered with a prompt ending ":"
    std::string lastLine;               // empty: not looked at
  };
  for (const Case& c : {
           Case{{"ENTER", "NOBODY"}, "The message is not sent."},
           Case{{"ENTER", "J.DOE", "ORVIA.HELP X.Y"}, "The message is not sent."},
           Case{{"REPLY " + theirs}, "There is no item " + theirs + " in your mail."},
           Case{{"REPLY"}, "Enter REPLY and the item number of a letter."},
           Case{{"FORWARD " + theirs + " J.DOE"}, ""},
           Case{{"FORWARD 0000001"}, "The letter is not forwarded."},
           Case{{"FORWARD 0000001 NOBODY"}, "The letter is not forwarded."},
       }) {
    std::int64_t before = Stored();
    for (std::size_t i = 0; i + 1 < c.commands.size(); ++i) {
      ASSERT_TRUE(line->Command(c.commands[i], ":")) << c.commands[i];
    }
    std::string out = Command(*line, c.commands.back(), "Command?");
    if (!c.lastLine.empty()) {
      EXPECT_EQ(LineBack(out, 1), c.lastLine) << c.commands.back();
    }
    EXPECT_EQ(out.find(" sent to "), std::string::npos) << out;
    EXPECT_EQ(Stored(), before);
  }
  EXPECT_EQ(Unread("KPL20417"), 0);
}

TEST_F(Mail, ALetterWithAFileTakesTheUploadThenItsAddresseesAndText) {
  auto line = LogOn(kDemo, "P 1?");
  Command(*line, "M200", "P 200?");
  // As the system sends it: 11, the file's name, "2" without waiting, the two READY FOR INPUT
  // and the receiver's "C", the upload, then an empty answer, addressee, copies and the text.
  ASSERT_TRUE(line->Command("11", "?"));
  ASSERT_TRUE(line->Command("NOTES.BIN", "?"));
  line->Take();
  line->Send("2\r");
  ASSERT_TRUE(line->WaitFor("\nC"));
  const std::string& asked = line->output();
  std::size_t first = asked.find("READY FOR INPUT");
  std::size_t second = asked.find("READY FOR INPUT", first + 1);
  ASSERT_NE(second, std::string::npos) << asked;
  EXPECT_EQ(asked.find('\n', second), asked.size() - 2) << "then a line feed and the C";
  EXPECT_TRUE(asked.ends_with("\nC"));
  std::string file;
  for (int i = 0; i < 300; ++i) file.push_back(static_cast<char>(i * 7));
  ASSERT_TRUE(testing::XmodemUpload(*line, file));
  ASSERT_TRUE(line->WaitForPrompt("?"));
  ASSERT_TRUE(line->Command("", ":"));
  ASSERT_TRUE(line->Command("A.WHITCOMBE", ":"));
  ASSERT_TRUE(line->Command("", ">"));
  ASSERT_TRUE(line->Command("The notes, as promised.", ">"));
  Command(*line, "*S", "P 200?");

  std::optional<Letter> letter = LetterFor(db(), "A.WHITCOMBE", ItemOf("NOTES.BIN"));
  ASSERT_TRUE(letter.has_value());
  EXPECT_EQ(letter->fileName, "NOTES.BIN");
  EXPECT_EQ(letter->body, "The notes, as promised.");
  std::string padded = file;
  padded.resize(384, xmodem::kFill);  // a binary file keeps the fill of its last block
  EXPECT_EQ(LetterFile(db(), letter->item), padded);
  EXPECT_EQ(CountQueued(db(), "A.WHITCOMBE"), 1);

  // From elsewhere the system goes straight to choice 11; a cancelled upload sends nothing.
  Command(*line, "M1", "P 1?");
  ASSERT_TRUE(line->Command("M200;11", "?"));
  ASSERT_TRUE(line->Command("LOST.BIN", "?"));
  line->Send("2\r");
  ASSERT_TRUE(line->WaitFor("C"));
  line->Send(std::string(2, xmodem::kCan));
  EXPECT_TRUE(line->WaitForPrompt("P 200?"));
  EXPECT_EQ(ItemOf("LOST.BIN"), 0);
}

TEST_F(Mail, TheFileQueueHandsOutTheAttachedFilesByXmodem) {
  auto line = LogOn(std::string(kDemo) + ",200", "P 200?");
  std::string uart = ItemText(ItemOf("UART notes"));
  line->Take();
  line->Send("12\r");
  ASSERT_TRUE(line->WaitForPrompt("?"));
  // The listing as the system reads it: after "Queue#" and a line feed, the line whose
  // characters 8 to 14 are the item number gives the queue number (its first word) and the
  // file's name (from character 65); a line beginning "Download" ends it.
  std::vector<std::string> lines = Lines(line->output());
  auto header = std::find_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.find("Queue#") != l.npos; });
  ASSERT_NE(header, lines.end());
  std::string queueNumber;
  std::string name;
  auto at = header + 1;
  for (; at != lines.end() && !at->starts_with("Download"); ++at) {
    if (at->size() > 64 && at->substr(7, 7) == uart) {
      queueNumber = FirstWord(*at);
      name = at->substr(64);
    }
  }
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(name, "UARTNOTE.TXT");
  ASSERT_EQ(queueNumber, "1");

  std::string out = Command(*line, "99", "?");
  EXPECT_EQ(LineBack(out, 1), "There is no file 99 in your queue.");
  line->Send(queueNumber + "\r");
  ASSERT_TRUE(line->WaitFor("File is ready.\r\n"));
  line->Run(0.5);
  std::string received = testing::XmodemDownload(*line);
  std::string expected = LetterFile(db(), ItemOf("UART notes"));
  ASSERT_GT(expected.size(), 0u);
  expected.resize((expected.size() + 127) / 128 * 128, xmodem::kFill);
  EXPECT_EQ(received, expected);
  ASSERT_TRUE(line->WaitForPrompt("?"));
  EXPECT_TRUE(LineBack(Command(*line, "", "?") + "\n", 1).starts_with("Download"));
  EXPECT_EQ(CountQueued(db(), "J.DOE"), 0) << "a file fetched leaves the queue";

  // The next round finds the queue empty: Q, then N ends the downloads at page 200.
  out = Command(*line, "Y", "?");
  EXPECT_EQ(out.find(uart), std::string::npos);
  EXPECT_TRUE(LineBack(Command(*line, "Q", "?") + "\n", 1).starts_with("Download"));
  Command(*line, "N", "P 200?");
}

}  // namespace
}  // namespace quillon::orviad
