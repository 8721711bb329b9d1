// The operations of the Terminal menu that work on the line or on files. Those that end in
// terminal mode return true (the menu then leaves with NavigationCode -3).
#pragma once

#include <string>

namespace quillon::comm {

bool PlainLogOn();
bool LogOffFromMenu();
// Begins the ASCII capture into a file the user names, or ends it when it is on.
void ToggleAsciiCapture();
// Begins the ASCII capture, appending to the file (created when missing); false when the file
// cannot be opened, and the capture stays off.
bool BeginAsciiCapture(const std::string& name);
// Closes the capture file; the capture is off.
void EndAsciiCapture();
bool SendAsciiFile();
void XmodemDownload(bool largeBlocks);
void XmodemUpload(bool largeBlocks);

}  // namespace quillon::comm
