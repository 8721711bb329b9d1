// The status table of a conference room ("/STA"): everybody in the conference, then the room
// and its members.
//
//     Job  User ID                  Name
//       1  KPL20417                  Ada Whitcombe
//       5  HRQ93861                  Quillon Demo Member
//     Room 1: Observing Tonight
//       1  KPL20417                  [Vega] Ada Whitcombe
//       5  HRQ93861                  [Quillon] Quillon Demo M
//     <2 users in room 1>
//
// A participant's line: the job number right-aligned in 3 columns, two blanks, the user ID
// left-aligned in 24 columns, "P" for a private participant or a blank, a blank, and the
// name cut to 24 characters; in the room's part the name is "[handle] name", cut likewise.
#pragma once

#include <string>

#include "core/conference_people.h"

namespace quillon::orviad {

// The table for the room `room` (lines end in "\n").
std::string StatusTable(const ConferenceCrowd& crowd, const ConferenceRoom& room);

}  // namespace quillon::orviad
