/*
 * Writes capture lines with CR LF and flushes the four capture slots, reporting errors as step 1.
 */
#include "comm/capture_slots.h"

#include <utility>

#include "comm/session_state.h"
#include "comm/status_line.h"

namespace quillon::comm {

int WriteCaptureLine(platform::dos::DosFile& file, const std::string& text) {
  std::string line = text + "\r\n";
  int error = file.Write(line.data(), line.size());
  ReportIoError(error, kCaptureWriteStep);
  return error;
}

void FlushCaptureSlots() {
  for (platform::dos::DosFile* file : {&captures.CaptureFile, &captures.ListCapture}) {
    ReportIoError(file->Flush(), kCaptureWriteStep);
  }
  // For the library capture and the banner, a failed flush also sets its session flag; the other
  // two slots only report.
  for (auto [file, failed] : {std::pair{&captures.LibraryCapture, &session.LibraryCaptureFailed},
                              std::pair{&captures.BannerFile, &session.BannerFailed}}) {
    int error = file->Flush();
    ReportIoError(error, kCaptureWriteStep);
    if (error != platform::dos::kOk) *failed = true;
  }
}

}  // namespace quillon::comm
