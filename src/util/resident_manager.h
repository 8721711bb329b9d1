// The resident-program manager: a program that stays in memory while it runs another (the
// launcher) registers a procedure of its own under a name; a program that runs after it (the
// main program) finds the registration through the installation check and calls it.
#pragma once

#include <string>

#include "platform/interrupts.h"

namespace quillon::util {

// The name the launcher registers under.
inline constexpr const char* kLauncherName = "QUILLON";
inline constexpr const char* kManagerFailure = "Unable to install TSR manager";

// Hooks the manager's interrupts (once); false when a hook could not be installed.
bool InstallResidentManager();
// Enters this program in the chain of registrations, once; without a procedure the record
// holds one that does nothing.
void RegisterResident(const std::string& name, platform::FrameHandler procedure = nullptr);
// The registration of that exact name, or null.
platform::ResidentRecord* FindResident(const std::string& name);
// Takes this program's record out of the chain.
void UnregisterResident();
// The exit procedures of the manager and the hook table, in their order.
void EndResidentSupport();

}  // namespace quillon::util
