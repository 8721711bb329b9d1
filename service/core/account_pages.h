// Member Services (page 900): the member's account (choice 1) and the password dialogue
// (choice 2), which changes the account's password, stored hashed, for the next log-on.
//
// The dialogue: "Please enter your current password"; after the right one, "It must be 8 or
// less characters." before the new password is asked for; after a usable new one (1 to 8
// characters, no blanks or commas), "second time to be sure." before it is asked for again. Each
// question is a line ending in "?". A wrong current password or an empty new one ends the
// dialogue; an unusable new one is asked for again.
#pragma once

#include "core/dialogue.h"

namespace quillon::orviad {

class AccountPages : public Module {
 public:
  std::unique_ptr<Page> Open(Call& call, const std::string& number) override;
};

}  // namespace quillon::orviad
