// Changing the account's password: typed or generated, changed on the service through its
// password dialogue on page "900;2", and stored in the configuration once the service took it.
#pragma once

namespace quillon::account {

void ChangePassword();

}  // namespace quillon::account
