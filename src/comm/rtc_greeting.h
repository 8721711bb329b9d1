// The conference greeting (Alt-H): the room's status listing is asked for and captured, and a
// message greeting everybody in the room by name is made ready for the input area.
#pragma once

#include <string>
#include <vector>

namespace quillon::comm {

inline constexpr size_t kMaxGreetedNames = 100;
inline constexpr size_t kMaxGreetedNameLength = 24;
// No name of the greeting goes past this column.
inline constexpr size_t kGreetingWidth = 70;

// Sends "/STA", captures the listing into the greeting file, and when the listing was seen to
// its end rewrites the file with the greeting and sets GreetingReady.
void BuildGreeting();

// The names of a captured status listing: the user's own entry (ownAddress) and private users
// left out, handles of people in the room taken from their brackets; at most 100 names of at
// most 24 characters each.
std::vector<std::string> GreetingNames(const std::string& listing, const std::string& ownAddress);

// "Hello " and the names separated by ", ", a new line started before a name that would go past
// column 70; lines end in CR LF.
std::string GreetingText(const std::vector<std::string>& names);

}  // namespace quillon::comm
