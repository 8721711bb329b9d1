// Message bases for the off-line reader's tests, in each mode, as the capture engine stores them.
#pragma once

#include <string>
#include <vector>

#include "mail/message_base_fixture.h"

namespace quillon::mail {

// Two topics of category 2 and one of category 3: the first message of a topic follows the
// line of stars, a reply the line of dashes; a category heading stands before the stars.
inline const std::vector<BaseLine> kBoardBase = {
    {"1 ?BRO NOR"},
    {"Category 2 Telescopes and Equipment"},
    {" ************"},
    {"Category 2,  Topic 1    Collimating a Newtonian", true},  // 4
    {"Sub: Collimating a Newtonian"},
    {"Message 4   910303 08:02"},
    {"KPL20417 [Ada Whitcombe]"},
    {""},
    {"Why not a laser?  It is quick."},
    {" ------------"},  // 10
    {"Category 2,  Topic 1    Collimating a Newtonian", true},
    {"Message 5   910304 19:40"},
    {"BXT11111 [Sam Orr]"},
    {"A cheshire eyepiece does it."},
    {"Category 3 Star Parties"},  // 15
    {" ************"},
    {"Category 3,  Topic 12   Autumn star party", true},  // 17
    {"Sub: Autumn star party at Hollins Farm"},
    {"Message 9   910305 10:00"},
    {"KPL20417 [Ada Whitcombe]"},
    {"See you there."},  // 21: the last line of the capture
};

inline const std::vector<BaseLine> kMailBase = {
    {"P 200?REA"},
    {"Item 1021    910303 08:02", true},  // 2
    {"To: J.DOE"},
    {"From: KPL20417 Ada Whitcombe"},
    {"Sub: Lenses"},
    {"The lenses came today."},
    {"=END="},  // 7
    {"Item 1022    910304 09:00", true},
    {"To: J.DOE"},
    {"From: BXT11111 Sam Orr"},
    {"Sub: Party"},
    {"See you at the party."},
    {"=END="},
};

inline const std::string kStars = " " + std::string(33, '*');
inline const std::string kDashes = " " + std::string(33, '-');
inline const std::vector<BaseLine> kLibraryBase = {
    {"?"},
    {kStars},
    {"Number: 1234  Name: TELESCOP.ZIP", true},  // 3
    {"Upload date is 910301"},
    {"Size of the file: 120000"},
    {"Number of accesses: 17"},
    {"Telescope making notes."},
    {kDashes},
    {kStars},
    {"Number: 1240  Name: STARS.TXT", true},  // 10
    {"Upload date is 910302"},
    {"Size of the file: 2400"},
    {"Number of accesses: 3"},
    {"A list of stars."},
    {kDashes},
};

}  // namespace quillon::mail
