// The globals of the message base and mail subsystem: what the last capture found, and the
// switch that lets a capture update the topic list.
#pragma once

#include <forward_list>
#include <string>

namespace quillon::mail {

inline constexpr size_t kItemNumberLength = 7;

// A letter of the last mail capture that carries an attached file.
struct FileLetterNode {
  std::string itemNumber;  // at most 7 characters
};

struct State {
  // The last capture stored a line that opens a message.
  bool MessagesCaptured = false;
  // The letters with attached files of the last capture, newest first.
  std::forward_list<FileLetterNode> FileLetters;
  // Set by the bulletin board's download around a capture whose "Sub:" lines update the
  // topic list.
  bool CaptureTopicSubjects = false;
};

extern State state;

// Resets the state and closes the open message base.
void InitialiseMail();

}  // namespace quillon::mail
