// A new password that went to the service in a password change whose answer never came (the
// line was lost after it was sent): the service may or may not hold it now. It is kept beside
// QUILLON.CFG, readable by its owner alone, for the configured user number, until a log-on
// shows which of the two passwords the service takes.
#pragma once

#include <string>

namespace quillon::settings {

inline constexpr const char* kUnconfirmedPasswordFile = "QUILLON.PWN";

// Keeps the password for the configured user number; false when it could not be written.
bool KeepUnconfirmedPassword(const std::string& password);
// The password kept for the configured user number; false when there is none.
bool UnconfirmedPassword(std::string& password);
// A log-on got in with `password`: when it is the unconfirmed one it becomes the configured
// password (and the configuration is saved); the unconfirmed password is dropped either way.
void SettlePassword(const std::string& password);

}  // namespace quillon::settings
