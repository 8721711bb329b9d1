// The printer device "PRN" of the DOS file services. QUILLON_PRN says where printed bytes go:
// a host file they are appended to (the default is PRN.TXT in the directory of drive C:), or,
// after a "|", a command run by the shell that reads them on its standard input.
#pragma once

#include <string>

namespace quillon::platform::dos {

// True for the names DOS gives the printer: "PRN", in any case, with or without a colon.
bool IsPrinterName(const std::string& dosName);

// Opens the printer for writing: fd is the descriptor to write to, child the process of a
// print command (-1 for a file). A DOS error code.
int OpenPrinter(int& fd, int& child);
// Closes what OpenPrinter opened and waits for the print command; kDeviceWriteFault when the
// command failed.
int ClosePrinter(int fd, int child);

}  // namespace quillon::platform::dos
