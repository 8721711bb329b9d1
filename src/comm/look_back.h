// Look-back: the text received lately, as the receive ring holds it, shown in the file reader.
#pragma once

namespace quillon::comm {

// Writes the ring, oldest byte first, to _LOOKBCK.TXT (readable by its owner alone), shows it in
// the file reader opened at its end, and deletes it. A file that cannot be written is neither
// shown nor deleted.
void LookBack();

}  // namespace quillon::comm
