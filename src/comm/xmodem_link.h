// The small operations both directions of an XMODEM transfer are built from: timed reads from
// the receive ring, the cancel and NAK sequences, the error count and the status text.
//
// Every wait of a transfer watches the keyboard: Esc cancels the transfer at once (two CANs,
// TransferDone, and for an upload Aborted), however the line behaves, and the wait ends.
#pragma once

#include <cstdint>
#include <string>

namespace quillon::comm {

// Reads a waiting key; Esc cancels the transfer. True when it did.
bool CheckEscape();
// Waits until a byte is waiting or the seconds (from the call) have passed; true and the byte
// when one came. False at once when Esc cancels the transfer, and when the call is lost, which
// ends the transfer.
bool ReadByteTimed(double seconds, uint8_t& byte);
// Waits the seconds with the line serviced, or until Esc cancels the transfer.
void PauseSeconds(double seconds);
// CAN, a second of quiet, everything waiting discarded, and the same again.
void CancelTransfer();
// Discards what is waiting in the receive ring. The result is the count of CANs in a row at
// its end, counting on from `canRun` (the CANs just before).
int DiscardWaiting(int canRun);

// How a purge of the line ended.
enum class Purge {
  Quiet,      // the line was quiet for two seconds
  Cancelled,  // the input ended in the peer's cancel
  Noisy,      // the line never went quiet before the time given (or Esc ended the wait)
};
// Discards input until the line has been quiet for two seconds, or until `until` (on the
// platform's clock) has passed. Cancelled when that input ended in the peer's cancel: two or
// more CANs in a row, `lastByte` (the byte taken just before) included, perhaps followed by
// backspaces (lrzsz wipes its CANs from a terminal with them). A single CAN, line noise, is no
// cancel.
Purge PurgeLine(uint8_t lastByte, double until);
// The longest a purge may take: time enough for the sender to finish two of the largest blocks
// at the line's speed and fall silent, and never less than the wait for a block.
double PurgeLimit();
// Waits two seconds for a quiet line, with Esc watched; true when nothing arrived.
bool WaitLineQuiet();
// Waits the seconds for a quiet line, with Esc watched; true when nothing arrived.
bool LineStaysQuiet(double seconds);
// The quiet after an EOT that shows it to be the sender's end: the rest of a block whose header
// was damaged into an EOT follows at once, at the line's speed, so a few character times tell
// the two apart.
double EndQuietSeconds();
// Sends `answer` after a purge, unless the transfer has ended: a purge that found no silence
// counts as an error first, and when the peer cancelled the transfer ends instead
// (EndCancelledByPeer).
void AnswerAfterPurge(Purge purge, uint8_t answer);
// Purges the line within PurgeLimit, then NAK (AnswerAfterPurge).
void NakBlock(uint8_t lastByte = 0);
// Ends a transfer the peer cancelled: ACK for its cancel, the status text, Aborted.
void EndCancelledByPeer();
// Ends a transfer whose file cannot be read or written: the status text, two CANs that tell
// the other side, Aborted.
void EndOnFileError(const std::string& status);
// Counts one more error in a row; the tenth cancels the transfer.
void CountError();
// The status text on the progress window's bottom line.
void ShowTransferStatus(const std::string& text);
// Seconds since midnight on the DOS clock.
double SecondsOfDay();
// Seconds from a time of day to now, across midnight.
double SecondsSince(double startOfDay);

}  // namespace quillon::comm
