// What a single call of the service should look like: the line's pace and the misbehaviours
// tests ask for. The defaults give a well-behaved service at full speed.
#pragma once

#include <cstdint>
#include <string>

namespace quillon::orviad {

// Named points at which the service can drop the carrier (CallOptions::dropAt).
namespace drop {
inline constexpr const char* kLogOn = "logon";        // when the log-on line arrives
inline constexpr const char* kGreeting = "greeting";  // right after the greeting
inline constexpr const char* kMove = "move";          // when a page change ("M") arrives
inline constexpr const char* kText = "text";          // at the first line of a text entry
inline constexpr const char* kDownload = "download";  // after the first block of a download
inline constexpr const char* kUpload = "upload";      // after the first block of an upload
inline constexpr const char* kBye = "bye";            // when "BYE" arrives, before "OFF"
inline constexpr const char* kMail = "mail";          // once the first letter listed went out
inline constexpr const char* kPassword = "password";  // when a new password has been stored
}  // namespace drop

struct CallOptions {
  // Today's date as YYMMDD, stamped on what the call stores. The core reads no clock.
  std::string today = "911213";
  // The time of day when the call was answered, in minutes after midnight; the call's own
  // clock moves it on for the times stamped on stored messages.
  int answeredMinute = 12 * 60;

  // Pace of the line in bytes per second; 0 sends everything at once.
  double bytesPerSecond = 0;
  // Answer slowly: every reply to a line (and the user-number prompt) starts this many seconds
  // after the line was received.
  double answerDelay = 0;

  // Reject the first command at a page that begins with this text (case does not matter,
  // "M" catches the first page change) with a line beginning "Unrec", or with one beginning
  // "Choice no" when rejectAsChoice is set.
  std::string rejectOnce;
  bool rejectAsChoice = false;

  // Announce "PRIME TIME" in the greeting.
  bool primeTime = false;
  // Announce waiting mail ("WAITING" and "LETTER") even when the account has no unread letter.
  bool mailWaiting = false;
  // Deliver a notice from this member (1 to 12 characters) before the first page prompt.
  std::string notice;

  // Drop the carrier at this named point (see namespace drop); empty: never.
  std::string dropAt;
  // End a Software Library's file list straight at the page prompt, without the line
  // "End of the file list.".
  bool listingWithoutEnd = false;

  // Line noise: each byte sent is replaced by a random one with this probability.
  double noiseRate = 0;
  std::uint32_t noiseSeed = 1;

  // Seconds without a received byte after which the service hangs up.
  double idleTimeout = 900;
};

}  // namespace quillon::orviad
