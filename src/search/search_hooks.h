// What the search subsystem hands to the lower subsystems at start-up: the capture engine
// brings the index up to date after each capture, and the reader's X key exports.
#pragma once

#include <cstdint>
#include <string>

namespace quillon::search {

void InstallSearchHooks();

// After a capture into the message file: its messages into the index (a file the index does
// not cover, such as library descriptions, is left alone).
void IndexCapturedMessages(const std::string& messageFile);

// The reader's export: asks whether the message in view (lines first .. end - 1) or the whole
// base, which format and where, exports and tells the result.
void ExportFromReader(const std::string& messageFile, int32_t first, int32_t end);

}  // namespace quillon::search
