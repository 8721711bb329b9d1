// IND: the index of the board's topics, category by category, in pages of 12 lines. Each
// category the member may use has a heading "Category n  name"; each topic a line of its
// number, then its title in 39 columns, a blank, the number of its messages in 5 columns, a
// blank and "Closed" for a closed topic (so that "C" is the 47th character after the number).
// After every full page the question "Enter #, <P>revious, <C>ontinue or <Q>uit?" takes a
// page number, P, C (or an empty line) or Q.
#pragma once

namespace quillon::orviad {

class BoardPage;
class Call;

void ShowIndex(Call& call, BoardPage& page);

}  // namespace quillon::orviad
