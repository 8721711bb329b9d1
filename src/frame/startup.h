// The program's start: the subsystems' initialisations in their fixed order, and StartUp.
#pragma once

#include <string>

namespace quillon::frame {

// The file whose lock keeps a second run out of the work directory while this one uses it.
inline constexpr const char* kWorkDirectoryLock = "QUILLON.LCK";
inline constexpr const char* kDirectoryInUse =
    "Quillon is already running in this directory. Only one run at a time may use its work "
    "files.";

inline constexpr const char* kWorkDirectoryReadOnly =
    "Quillon cannot write its work files in this directory, so it could not record what a call "
    "sends: no call is made.";

enum class StartResult {
  kStarted,
  kNoResidentManager,  // the resident-program manager could not be installed
  kDirectoryInUse,     // another run holds the work directory's lock
};

// Runs every initialisation in order, StartUp last. The run ends at once unless it started:
// without the resident-program manager, or when another run works in the same directory (the
// configuration is then neither read nor saved, so the other run's files stay as they are).
StartResult InitialiseProgram();

void StartUp();

// Before a call: empty when the work directory takes new files and its lock is held (taken now
// when it could not be at the start), otherwise the message that says why no call is made.
std::string WorkDirectoryProblem();

}  // namespace quillon::frame
