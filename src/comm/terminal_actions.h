// The operations of the Terminal menu that work on the line or on files. Those that end in
// terminal mode return true (the menu then leaves with NavigationCode -3).
#pragma once

namespace quillon::comm {

bool PlainLogOn();
bool LogOffFromMenu();
// Begins the ASCII capture into a file the user names, or ends it when it is on.
void ToggleAsciiCapture();
bool SendAsciiFile();
void XmodemDownload(bool largeBlocks);
void XmodemUpload(bool largeBlocks);

}  // namespace quillon::comm
