// The bounds a user can set in the environment on what the line may bring: a service that never
// stops talking must not fill the disk or hold an unattended run for ever.
#pragma once

#include <cstdint>

namespace quillon::settings {

// What one capture may store: megabytes, default 32.
inline constexpr const char* kCaptureLimitVariable = "QUILLON_CAPTURE_MB";
inline constexpr int64_t kDefaultCaptureMegabytes = 32;
// What one run from the command line may receive: megabytes, default 256.
inline constexpr const char* kRunLimitVariable = "QUILLON_RUN_MB";
inline constexpr int64_t kDefaultRunMegabytes = 256;

// The bound in megabytes: the variable's whole number, or the default when it is unset or not
// a number from 1 to 1,000,000.
int64_t LimitMegabytes(const char* variable, int64_t defaultMegabytes);

inline constexpr int64_t kMegabyte = 1024 * 1024;

}  // namespace quillon::settings
