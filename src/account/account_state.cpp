/*
 * Holds the single shared account state; InitialiseAccount restores its defaults.
 */
#include "account/account_state.h"

namespace quillon::account {

State state;

void InitialiseAccount() {
  state = State{};
}

}  // namespace quillon::account
