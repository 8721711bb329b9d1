// The small operations both directions of an XMODEM transfer are built from: timed reads from
// the receive ring, the cancel and NAK sequences, the error count and the status text.
#pragma once

#include <cstdint>
#include <string>

namespace quillon::comm {

// Waits until a byte is waiting or the seconds (from the call) have passed; true and the byte
// when one came. Keys typed meanwhile stay queued for the transfer loop.
bool ReadByteTimed(double seconds, uint8_t& byte);
// Waits the seconds with the line serviced; keys stay queued.
void PauseSeconds(double seconds);
// CAN, a second of quiet, everything waiting discarded, and the same again.
void CancelTransfer();
// Discards what is waiting in the receive ring. The result is the count of CANs in a row at
// its end, counting on from `canRun` (the CANs just before).
int DiscardWaiting(int canRun);
// Discards input until the line has been quiet for two seconds. True when that input ended in
// the peer's cancel: two or more CANs in a row, `lastByte` (the byte taken just before)
// included, perhaps followed by backspaces (lrzsz wipes its CANs from a terminal with them).
// A single CAN, line noise, is no cancel.
bool PurgeSawCancel(uint8_t lastByte);
// PurgeSawCancel, then NAK; when the peer cancelled, the transfer ends instead
// (EndCancelledByPeer) and TransferDone is set.
void NakBlock(uint8_t lastByte = 0);
// Ends a transfer the peer cancelled: ACK for its cancel, the status text, Aborted.
void EndCancelledByPeer();
// Counts one more error in a row; the tenth cancels the transfer.
void CountError();
// The status text on the progress window's bottom line.
void ShowTransferStatus(const std::string& text);
// Seconds since midnight on the DOS clock.
double SecondsOfDay();
// Seconds from a time of day to now, across midnight.
double SecondsSince(double startOfDay);

}  // namespace quillon::comm
