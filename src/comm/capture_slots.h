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

// Writes one line (with CR LF) to a capture slot's file, reporting a write error.
void WriteCaptureLine(platform::dos::DosFile& file, const std::string& text);
// Writes what the capture slots have buffered, reporting a write error.
void FlushCaptureSlots();

}  // namespace quillon::comm
