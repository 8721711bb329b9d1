// What the session engine reads out of a completed line of the service's output: the
// announcements (waiting mail, prime time, 7-bit text, the size and name of a coming download)
// and the notices other members send.
#pragma once

#include <string>

namespace quillon::comm {

// The start of the line that names the file of a coming download: "File: WELCOME.TXT, 84 bytes".
inline constexpr const char* kFileAnnouncement = "File: ";

// Sets MailWaiting, SevenBitTextSeen, PrimeTimeCall, ExpectedBlocks and AnnouncedFile from the
// words of the line. firstWord is the first blank-delimited word of the line without trailing
// blanks.
void TestLineWords(const std::string& line, const std::string& firstWord);

// The first blank-delimited word of text.
std::string FirstWord(const std::string& text);

// A block count as the service prints it; -1 when the word is empty or not a decimal number.
int32_t BlockCount(const std::string& word);

// True when the line is "[name][number] Notice received.", with the name of 1 to 12
// characters put into name.
bool NoticeName(const std::string& line, std::string& name);

}  // namespace quillon::comm
