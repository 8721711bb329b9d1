/*
 * Dumps the receive ring to a temporary file, oldest byte first, and hands it to the file reader.
 */
#include "comm/look_back.h"

#include "comm/serial_port.h"
#include "comm/terminal_state.h"
#include "platform/dos_files.h"
#include "util/file_reader.h"
#include "util/util_state.h"

namespace quillon::comm {

namespace dos = platform::dos;

void LookBack() {
  dos::DosFile file;
  int error = file.Create(kLookBackFile, true);
  // Once the ring has wrapped, the bytes from RxHead to its end are the older ones and go first.
  if (error == dos::kOk && serial.RxWrapped) {
    error = file.Write(serial.ReceiveRing.data() + serial.RxHead, kRingSize - serial.RxHead);
  }
  if (error == dos::kOk) error = file.Write(serial.ReceiveRing.data(), serial.RxHead);
  if (error != dos::kOk) return;
  file.Close();
  util::state.ReaderStartAtEnd = true;
  util::FileReader(kLookBackFile, "");
  util::state.ReaderStartAtEnd = false;
  dos::DeleteFile(kLookBackFile);
}

}  // namespace quillon::comm
