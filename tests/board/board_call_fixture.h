// A call on virtual time against the in-process orviad with one GuildHouse configured: PCPROG,
// the PC Programmers at page 615, current; what the program sent, and a service that falls
// silent after a chosen command.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "board/board_state.h"
#include "board/topic_marks_file.h"
#include "comm/online_fixture.h"
#include "mail/mail_state.h"
#include "mail/message_base.h"

namespace quillon::board {

class BoardCallTest : public comm::PcProgrammersCallTest {
 protected:
  void SetUp() override {
    PcProgrammersCallTest::SetUp();
    mail::InitialiseMail();
    InitialiseBoard();
  }
  void TearDown() override {
    mail::InitialiseMail();
    InitialiseBoard();
    PcProgrammersCallTest::TearDown();
  }

  // The message base agrees with itself: n + 1 entries, each of the first n the start of a
  // line ending in CR LF, the last the file's size. The header lines, in order.
  std::vector<std::string> CheckedHeaders() {
    std::string text = FileText("PCPROG.MSG");
    std::string index = FileText("PCPROG.KEY");
    std::vector<std::string> headers;
    EXPECT_EQ(index.size() % 4, 0u);
    if (index.size() < 4 || index.size() % 4 != 0) return headers;
    std::vector<int32_t> entries;
    for (size_t at = 0; at < index.size(); at += 4)
      entries.push_back(mail::DecodeIndexEntry(&index[at]));
    EXPECT_EQ(entries.back(), static_cast<int32_t>(text.size()));
    for (size_t k = 0; k + 1 < entries.size(); ++k) {
      size_t start = static_cast<size_t>(std::abs(entries[k]));
      size_t end = static_cast<size_t>(std::abs(entries[k + 1]));
      EXPECT_GE(end, start + 2);
      if (end < start + 2 || end > text.size()) return headers;
      EXPECT_EQ(text.substr(end - 2, 2), "\r\n");
      std::string line = text.substr(start, end - start - 2);
      EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
      if (entries[k] < 0) headers.push_back(line);
    }
    return headers;
  }
  std::vector<TopicMarkRecord> Marks() { return DecodeTopicMarks(FileText("PCPROG.TMK")); }
  // What the program sent, CRs as line ends.
  std::vector<std::string> Commands() {
    std::vector<std::string> commands;
    std::string sent = line->Received;
    for (size_t start = 0, end; (end = sent.find('\r', start)) != std::string::npos;
         start = end + 1) {
      commands.push_back(sent.substr(start, end - start));
    }
    return commands;
  }
  // From this command on the service says nothing more.
  void SilenceAfter(const std::string& command) {
    line->OnByte = [this, command](uint8_t) {
      if (line->Received.ends_with(command + "\r")) line->SilentFrom = fake.Now();
    };
  }
};

}  // namespace quillon::board
