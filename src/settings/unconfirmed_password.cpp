/*
 * Keeps a pending new password in a two-line file headed by the configured user number. It reads
 * the password back only when that number matches, and a successful log-on with it makes it the
 * configured password before the file is deleted.
 */
#include "settings/unconfirmed_password.h"

#include "platform/dos_files.h"
#include "settings/config_file.h"
#include "settings/config_record.h"

namespace quillon::settings {

namespace dos = platform::dos;

bool KeepUnconfirmedPassword(const std::string& password) {
  // Two lines: the user number and the password.
  const std::string text = Config.UserId + "\r\n" + password + "\r\n";
  return dos::WriteWholeFile(kUnconfirmedPasswordFile, text, true) == dos::kOk;
}

bool UnconfirmedPassword(std::string& password) {
  std::string bytes;
  if (dos::ReadWholeFile(kUnconfirmedPasswordFile, bytes) != dos::kOk) return false;
  const std::string prefix = Config.UserId + "\r\n";
  // A file kept for a different user number counts as no password at all.
  if (!bytes.starts_with(prefix)) return false;
  const size_t end = bytes.find("\r\n", prefix.size());
  if (end == std::string::npos) return false;
  std::string kept = bytes.substr(prefix.size(), end - prefix.size());
  // An empty second line, or one longer than kPasswordLength, also counts as absent.
  if (kept.empty() || kept.size() > kPasswordLength) return false;
  password = kept;
  return true;
}

void SettlePassword(const std::string& password) {
  std::string kept;
  // Saves only when the log-on used the kept password and it differs from the configured one; a
  // log-on with the old password leaves Config as it was.
  if (UnconfirmedPassword(kept) && kept == password && Config.Password != password) {
    Config.Password = password;
    SaveConfiguration();
  }
  // Runs whatever happened above, so after any log-on the kept password is gone.
  dos::DeleteFile(kUnconfirmedPasswordFile);
}

}  // namespace quillon::settings
