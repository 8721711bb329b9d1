#include "comm/capture_slots.h"

#include "comm/session_state.h"
#include "comm/status_line.h"

namespace quillon::comm {

void WriteCaptureLine(platform::dos::DosFile& file, const std::string& text) {
  std::string line = text + "\r\n";
  ReportIoError(file.Write(line.data(), line.size()), kCaptureWriteStep);
}

void FlushCaptureSlots() {
  for (platform::dos::DosFile* file : {&captures.CaptureFile, &captures.BannerFile,
                                       &captures.ListCapture, &captures.LibraryCapture}) {
    ReportIoError(file->Flush(), kCaptureWriteStep);
  }
}

}  // namespace quillon::comm
