// The Miscellaneous Options menu (NavigationCode -5): the product index, the password change
// and the billing history.
#pragma once

namespace quillon::account {

// Returns with NavigationCode set to where the user goes next.
void MiscellaneousOptionsMenu();

}  // namespace quillon::account
