// The globals of the message base and mail subsystem: what the last capture found, and the
// switch that lets a capture update the topic list.
#pragma once

#include <cstdint>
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
  // Messages stored by every capture since the subsystem was initialised (a pass counts its
  // own by the difference).
  int64_t MessagesStored = 0;
  // The letters with attached files of the last capture, newest first.
  std::forward_list<FileLetterNode> FileLetters;
  // Set by the bulletin board's download around a capture whose "Sub:" lines update the
  // topic list.
  bool CaptureTopicSubjects = false;
  // The first line and the end line of the message the off-line reader shows (lines
  // CurrentMessageStart .. CurrentMessageEnd - 1); they stay after it returns. The forms that
  // answer a message read them; 0 means that there is no message to answer.
  int32_t CurrentMessageStart = 0;
  int32_t CurrentMessageEnd = 0;
};

extern State state;

// Resets the state and closes the open message base.
void InitialiseMail();

}  // namespace quillon::mail
