// Storing a composed item: the form runs until the user abandons it or the item is appended to
// the current GuildHouse's outgoing-items file, so that nothing typed is lost to a file that
// cannot take it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "mail/outgoing_item.h"

namespace quillon::mail {

// form() lets the user fill the item in (false: abandoned); textBytes() gives its text in the
// file form. When the append fails the user is told and the form runs again. True when stored,
// with position the new record's.
bool StoreThroughForm(OutgoingItem& item, const std::function<bool()>& form,
                      const std::function<std::string()>& textBytes, int64_t& position);

}  // namespace quillon::mail
