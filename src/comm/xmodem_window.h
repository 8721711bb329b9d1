// The progress window of an XMODEM transfer: the file name, the Esc hint, eight labelled
// figures (counts, speed, efficiency, elapsed time, the estimate of the time left) and the
// status text.
#pragma once

#include <string>

namespace quillon::comm {

// Opens the window for a download or an upload of the named file.
void OpenTransferWindow(bool download, const std::string& fileName);
void CloseTransferWindow();
// Redraws the figures from the transfer state.
void ShowTransferProgress();

// The bytes a second the window shows: this transfer blended with the stored history.
double TransferRate(double elapsed);
// Seconds as HH:MM:SS.
std::string ElapsedText(double seconds);
// The name without drive and directory: the part after the last colon or backslash.
std::string NameWithoutPath(const std::string& fileName);

}  // namespace quillon::comm
