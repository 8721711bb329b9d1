/*
 * Defines the single shared set of reader hooks; its functions start out empty.
 */
#include "mail/reader_hooks.h"

namespace quillon::mail {

ReaderHooks readerHooks;

}  // namespace quillon::mail
