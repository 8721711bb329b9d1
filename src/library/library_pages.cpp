/*
 * Turns a GuildHouse's page number into its library page (plus 1) or upload page (plus 2).
 */
#include "library/library_pages.h"

#include <cstdint>

#include "ui/text_utils.h"

namespace quillon::library {
namespace {

bool PageAfter(const std::string& page, int32_t step, std::string& after) {
  int32_t p = 0;
  // Empty text, signs and blanks are refused before parsing. "41" gives "42" for the library and
  // "43" for uploads.
  if (page.empty() || page.find_first_not_of("0123456789") != std::string::npos ||
      !ui::DecimalNumber(page, p)) {
    return false;
  }
  after = ui::IntToText(p + step);
  return true;
}

}  // namespace

bool LibraryPage(const std::string& page, std::string& library) {
  return PageAfter(page, 1, library);
}

bool UploadPage(const std::string& page, std::string& uploads) {
  return PageAfter(page, 2, uploads);
}

}  // namespace quillon::library
