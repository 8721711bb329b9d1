// The state of the account services: the product list's table of line positions and the place
// in the list, kept between visits of the product index screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillon::account {

struct State {
  // The positions of ORVIA.LST's product lines in display order.
  std::vector<int32_t> ProductLineTable;
  // The table is to be built again from the file (a new fetch, the page order asked for).
  bool ProductListChanged = true;
  int64_t ProductTop = 0;     // the line above the list window's first row
  int ProductCursor = 1;      // the cursor's row in the list window
  std::string ProductSearch;  // the last search string of the product list

  int ProductCount() const { return static_cast<int>(ProductLineTable.size()); }
};

extern State state;

// Resets the state: no table yet, to be built at the first visit.
void InitialiseAccount();

}  // namespace quillon::account
