// Writing completed lines to the capture slots. The slots' files buffer their writes; what is
// buffered reaches the disk when the session engine goes idle, when the user presses a key
// during an on-line wait (a hot key may open the file), and when a file is closed.
#pragma once

#include <string>

#include "platform/dos_files.h"

namespace quillon::comm {

// Write errors of the capture slots are reported as step 1.
inline constexpr int kCaptureWriteStep = 1;
// How much a capture slot collects before it writes.
inline constexpr size_t kCaptureBufferSize = 16384;

// The banner is captured into this file beside the banner file, which it replaces once the
// banner was written whole: a full disk leaves the last banner as it was.
inline constexpr const char* kBannerCaptureFile = "_BANNER_.$$$";

// Writes one line (with CR LF) to a capture slot's file, reporting a write error; the error.
int WriteCaptureLine(platform::dos::DosFile& file, const std::string& text);
// Writes what the capture slots have buffered, reporting a write error. A failed write of the
// library capture or the banner is remembered in session.LibraryCaptureFailed or BannerFailed.
void FlushCaptureSlots();

}  // namespace quillon::comm
