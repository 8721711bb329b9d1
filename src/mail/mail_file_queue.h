// The files attached to the letters of the last mail capture, fetched from the service's file
// queue (choice 12 of the mail page) by XMODEM into the current directory.
#pragma once

namespace quillon::mail {

// Downloads the file of each letter of FileLetters, newest first, releasing each node as it
// is handled. A failed transfer does not end the work: the next file is tried when the service
// gives the prompt back. False when a file was left in the queue because no name could take
// it; the status line then says so.
bool DownloadAttachedFiles();

}  // namespace quillon::mail
