// The link between a program and a child program it runs in the same terminal: a socket pair
// whose child end is inherited and named in the child's environment. Over it the child takes
// the parent's screen when it takes the terminal, makes the resident programs' installation
// check in the parent's memory, and calls their registered procedures there. Each request
// gets one reply (sequenced packets keep the messages whole).
#pragma once

#include <memory>
#include <string>

#include "platform/video_buffer.h"

namespace quillon::platform {

inline constexpr const char* kLinkVariable = "QUILLON_RESIDENT";

// Requests, and the reply of a parent that cannot answer one.
inline constexpr const char* kScreenRequest = "SCREEN";
inline constexpr const char* kCheckRequest = "CHECK";
inline constexpr const char* kCallRequest = "CALL ";  // followed by the record's place
inline constexpr const char* kDoneReply = "DONE";

// The child's end, found in the environment at start (and taken out of it, so that the
// child's own children are not linked to this parent).
class ParentLink {
 public:
  static std::unique_ptr<ParentLink> FromEnvironment();
  ~ParentLink();
  // Sends the request and waits (at most a few seconds) for the reply; false when the parent
  // did not answer.
  bool Request(const std::string& message, std::string& reply);

 private:
  explicit ParentLink(int fd) : fd_(fd) {}
  int fd_;
};

// The parent's end while a child runs.
class ChildLink {
 public:
  ChildLink();
  ~ChildLink();
  bool Ok() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  // "QUILLON_RESIDENT=fd" for the child's environment, and the end to close once it runs.
  std::string EnvironmentString() const;
  void CloseChildEnd();
  // Takes a request that has arrived; false when none (or the child closed its end).
  bool Receive(std::string& message);
  void Reply(const std::string& message);

 private:
  int fd_ = -1;
  int child_fd_ = -1;
};

// A screen as it travels between the two: mode, rows, cursor and cells.
std::string EncodeScreen(const VideoBuffer& video);
bool DecodeScreen(const std::string& bytes, VideoBuffer& video);

}  // namespace quillon::platform
