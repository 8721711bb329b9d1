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
// Discards input until the line has been quiet for two seconds, then sends NAK.
void NakBlock();
// Counts one more error in a row; the tenth cancels the transfer.
void CountError();
// The status text on the progress window's bottom line.
void ShowTransferStatus(const std::string& text);
// Seconds since midnight on the DOS clock.
double SecondsOfDay();
// Seconds from a time of day to now, across midnight.
double SecondsSince(double startOfDay);

}  // namespace quillon::comm
