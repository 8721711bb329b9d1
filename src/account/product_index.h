// The product index screen: ORVIA.LST as a scrollable list, sorted by page, mnemonic or
// description, searched, updated from the service, and a product chosen to go on line straight
// to its page.
#pragma once

namespace quillon::account {

void ProductIndex();

}  // namespace quillon::account
