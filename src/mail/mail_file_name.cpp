/*
 * Turns a service's file name into a local name that is not a DOS device and is not the name of an
 * existing file. It tries the plain name first, then the base padded with "0" to 8 characters with
 * "2" as its 8th, then up to 26 letters in that place.
 */
#include "mail/mail_file_name.h"

#include <array>

#include "comm/service_file_name.h"
#include "platform/dos_files.h"

namespace quillon::mail {
namespace {

constexpr size_t kBaseLength = 8;
constexpr int kLetters = 26;

// DOS opens these as devices whatever the extension.
bool IsDeviceName(const std::string& base) {
  static const std::array<const char*, 12> kDevices = {
      "CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};
  for (const char* device : kDevices) {
    if (base == device) return true;
  }
  return false;
}

}  // namespace

std::string AttachedFileLocalName(const std::string& serviceName, uint32_t start,
                                  std::string& problem) {
  std::string name = comm::ServiceFileName("", serviceName);
  size_t dot = name.find('.');
  // A name with no dot is tested whole, since substr(0, npos) takes all of it.
  if (name.empty() || IsDeviceName(name.substr(0, dot))) {
    problem = "Unusable file name";
    return {};
  }
  if (dot == std::string::npos) {
    dot = name.size();
    name += '.';
  }
  if (!platform::dos::FileExists(name)) return name;
  // Example: AB.TXT becomes AB000000.TXT, and the next line makes it AB000002.TXT.
  while (dot < kBaseLength) {
    name.insert(dot, "0");
    ++dot;
  }
  const size_t eighth = kBaseLength - 1;
  name[eighth] = '2';
  if (!platform::dos::FileExists(name)) return name;
  for (int k = 0; k < kLetters; ++k) {
    // start only picks the first letter tried. The 26 tries cover each letter once, wrapping from
    // Z back to A.
    name[eighth] = static_cast<char>('A' + (start + static_cast<uint32_t>(k)) % kLetters);
    if (!platform::dos::FileExists(name)) return name;
  }
  problem = "No free file name";
  return {};
}

}  // namespace quillon::mail
