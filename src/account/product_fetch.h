// Fetching the product index on line into ORVIA.LST, and updating it with the new products
// marked.
#pragma once

namespace quillon::account {

// Fetches the list from page 15 and logs off; true when the list arrived and the call was not
// aborted. An aborted fetch or log-off leaves NavigationCode at terminal mode.
bool FetchProductIndex();
// Fetches a new list and marks the products whose page the previous list did not have; a
// failed fetch puts the previous list back.
bool UpdateProductList();

}  // namespace quillon::account
