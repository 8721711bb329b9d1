// The address list on the screen: the form that stores the author of a message (Ctrl-L in the
// reader) and the picker that appends addresses from the list to an address field (Ctrl-L in
// the letter and forward forms).
#pragma once

#include <string>

namespace quillon::mail {

// Shows the address form for the address and name, with the stored other information, and
// stores the entry when the user saves (Esc or Ctrl-S).
void AddAddress(const std::string& address, const std::string& name);

// Lets the user search the list and append addresses to field, a list separated by commas of at
// most maxLength characters. The picker's form lines are numbered after the caller's fields.
void PickAddress(std::string& field, int maxLength);

}  // namespace quillon::mail
