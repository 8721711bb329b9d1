// The session engine's state: the flags every on-line operation reads and sets, the line being
// received, and the capture slots that completed lines are written to.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "comm/capture_slots.h"
#include "platform/dos_files.h"

namespace quillon::comm {

inline constexpr size_t kMaxLineLength = 255;
inline constexpr size_t kNoticeNameLength = 12;
// Notices not yet answered beyond this many drop the oldest: a flood of notices from the line
// must not fill the memory.
inline constexpr size_t kMaxNotices = 32;

// Why GoToPage last gave up on its own (Esc leaves kNone): an unattended run reports it.
enum class LogOnFailure {
  kNone,
  kNoConnection,   // ConnectAttemptLimit attempts without a connection
  kRefused,        // the service kept refusing the log-on, or kept ending the calls at it
  kWorkDirectory,  // no call was made: the work directory could not record what it sends
};

struct SessionState {
  bool Aborted = false;
  LogOnFailure LastLogOnFailure = LogOnFailure::kNone;
  // Attempts without a connection after which GoToPage gives up; 0: it dials until Esc (an
  // unattended run, where nobody can press Esc, sets a limit).
  int ConnectAttemptLimit = 0;
  // Calls the service has accepted the log-on of since the session started.
  int LogOnCount = 0;
  // Set while an automatic pass runs: its work is one call. Once that call was up
  // (SingleCallUp), a lost carrier ends the pass instead of a new call (see SingleCallLost).
  bool SingleCall = false;
  bool SingleCallUp = false;
  // A call the service accepted the log-on of is up: set at the log-on, cleared when the
  // program hangs up or dials again. While it is set, a carrier that is gone means the call was
  // lost (see CallWatch), though the wait that notices began after the loss.
  bool CallUp = false;
  // Steps of on-line operations that failed, leaving their work for the next call, since the
  // session started (see NoteFailedStep).
  int FailedSteps = 0;
  // The bound on the megabytes a run may receive (see run_bound.h): 0 none; and the count of
  // bytes received when it was set.
  int64_t RunBound = 0;
  int64_t RunBoundFrom = 0;
  std::string CurrentLine;
  uint8_t PrevChar = ' ';
  bool MailWaiting = false;
  bool ShowNextLineFeed = true;
  bool BlanksOff = false;
  bool ShowAllLineFeeds = false;
  bool SevenBit = true;
  bool QuoteFix = false;
  bool MaskEcho = false;
  int MaskIndex = 1;
  // The part of CurrentLine that came in while MaskEcho was set: the capture files get the
  // mask text there, so that the password never reaches a file. -1 when none.
  int MaskedFrom = -1;
  int MaskedTo = -1;
  bool RtcMode = false;
  bool StayOnline = false;
  bool KeyboardLocked = false;
  bool FixPromptRequest = false;
  bool NoPromptWait = false;
  bool AutoContinue = true;
  bool NoticeReplyOn = true;
  std::deque<std::string> NoticeList;  // most recent first
  int32_t ExpectedBlocks = -1;
  // A download has just ended with our ACK: until the service's text comes, an EOT the sender
  // repeats (our ACK was lost) is answered again and a stray CAN is dropped, neither shown nor
  // taken as text.
  bool DownloadEnded = false;
  // The name of the file the service announced for a download ("File: NAME, ..."), made a
  // plain DOS name; the download prompts offer it. Empty when none was announced.
  std::string AnnouncedFile;
  bool PrimeTimeCall = false;
  bool SevenBitTextSeen = false;
  bool LastCarrier = false;
  bool LastDtr = false;
  int OnlineCursorRow = 1;
  int OnlineCursorColumn = 1;

  // Capture slot flags; the files are in `captures`.
  bool CaptureOn = false;
  int32_t CaptureBytes = 0;
  bool BannerArmed = false;
  bool BannerOpen = false;
  bool BannerFailed = false;  // a line of the banner could not be written
  std::string BannerFileName;
  bool ListCaptureOn = false;
  bool LibraryCaptureOn = false;
  // While the library capture is on: a line of it could not be written; the bytes received
  // for its lines, as they came (line ends, and blanks the stored lines lose, included).
  bool LibraryCaptureFailed = false;
  int64_t LibraryCaptureBytes = 0;
  // Past this many bytes the library capture stops writing and counts as failed (0: no bound).
  int64_t LibraryCaptureBound = 0;
  // Bytes received since the last line was completed.
  int64_t LineBytes = 0;
};

// The text files behind the capture slots, opened and closed by their owners. They buffer their
// writes (see capture_slots.h).
struct CaptureFiles {
  platform::dos::DosFile CaptureFile{kCaptureBufferSize};
  platform::dos::DosFile BannerFile{kCaptureBufferSize};
  platform::dos::DosFile ListCapture{kCaptureBufferSize};
  platform::dos::DosFile LibraryCapture{kCaptureBufferSize};
};

extern SessionState session;
extern CaptureFiles captures;

// Resets the session state and closes the capture files.
void InitialiseSession();

}  // namespace quillon::comm
