// The capture engine: the service's output after a command that lists messages, split into the
// lines of a message base, each indexed, header lines marked as the starts of messages. On the
// way it keeps the category names and topic subjects it sees and the letters that carry files.
#pragma once

#include <functional>
#include <string>

namespace quillon::mail {

// The words and lines that shape the service's listings.
inline constexpr const char* kTopicHeaderWord = "Topic";
inline constexpr const char* kBoardSeparator = " ************";
inline constexpr const char* kBoardSeparatorAfterReply = " ------------";
inline constexpr const char* kMailHeaderWord = "Item";
inline constexpr const char* kMailSeparator = "=END=";
inline constexpr const char* kLibraryHeaderWord = "Number:";

// Called after a capture that stored messages, with the message file it stored them in, so that
// the search index takes them in at once. The search subsystem installs it at start-up.
struct CaptureHooks {
  std::function<void(const std::string& messageFile)> Captured;
};
extern CaptureHooks captureHooks;

// Captures the service's output into stem + messageExt and stem + indexExt until the prompt
// line endPrompt comes (or the time-out, Esc, the loss of the carrier). On line, just after the
// command was sent. Results in mail::state, the topic list's category names and, with
// CaptureTopicSubjects, the topic list file. A leadLine that is not empty is taken as the
// listing's first line, ahead of whatever the line already holds: the board's "Category n", which
// files the messages of a REA command under their category however fast they arrive. False when
// lines were lost: a file error (reported on row 1), the bound on a capture (QUILLON_CAPTURE_MB),
// or a listing that did not end at its prompt (the time-out, Esc, the loss of the carrier).
bool CaptureMessages(const std::string& stem, const std::string& messageExt,
                     const std::string& indexExt, const std::string& headerWord,
                     const std::string& separator1, const std::string& separator2,
                     const std::string& endPrompt, const std::string& leadLine = "");

}  // namespace quillon::mail
