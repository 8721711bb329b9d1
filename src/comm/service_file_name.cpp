/*
 * Turns a file name sent by the service into a path inside the user's directory.
 */
#include "comm/service_file_name.h"

#include "ui/text_utils.h"

namespace quillon::comm {

std::string ServiceFileName(const std::string& directory, const std::string& serviceName) {
  std::string name = serviceName;
  // Everything up to the last colon, backslash or slash goes: "C:\DL\NEWS.TXT" keeps NEWS.TXT.
  size_t cut = name.find_last_of(":\\/");
  if (cut != std::string::npos) name.erase(0, cut + 1);
  for (char& c : name) {
    if (static_cast<uint8_t>(c) < 0x20 || c == 0x7F) c = '-';
  }
  name = ui::MakeDosFileName(ui::UpperCaseCopy(ui::Trim(name)));
  if (name.empty() || name[0] == '.') return {};
  return directory + name;
}

}  // namespace quillon::comm
