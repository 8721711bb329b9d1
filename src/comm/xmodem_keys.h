// The keyboard during a transfer: a waiting key is read (with the scan code of an extended key)
// and only Esc means anything.
#pragma once

namespace quillon::comm {

// Reads the waiting key, if any; true when it was Esc.
bool EscapePressed();

}  // namespace quillon::comm
