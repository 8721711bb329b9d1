// The globals of the script language: the names of the user scripts that the menus show, the
// interpreter's variables, success flag and result, and the hooks through which a script runs
// the automatic passes of the program frame.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace quillon::script {

// User scripts are numbered 3 to 9; 1 and 2 are the automatic passes.
inline constexpr int kFirstScript = 3;
inline constexpr int kLastScript = 9;
inline constexpr size_t kScriptNameLength = 30;
inline constexpr int kVariableCount = 10;

struct Level;

struct State {
  // By script number; an empty name: the script file has no header for that number.
  std::array<std::string, kLastScript + 1> ScriptNames;

  std::array<std::string, kVariableCount> ScriptVariables;
  bool ScriptSuccess = true;
  int16_t ScriptResult = 0;
  bool EchoScript = true;
  bool ScriptStopped = false;

  // The levels running now (CALL and PERFORM nest them), and the innermost one.
  int Depth = 0;
  Level* CurrentLevel = nullptr;
};

// The automatic passes of the program frame, which a script's PERFORM and the GuildHouse menus'
// pass-2 key run but this layer cannot call directly: the frame installs them at start-up.
struct PassHooks {
  std::function<void()> RunAutomaticPassOne;
  std::function<void()> RunAutomaticPassTwo;
};

extern State state;
extern PassHooks passHooks;

// Resets the state (ScriptResult 0) and installs the log-on script as the session engine's
// log-on hook.
void InitialiseScripts();

}  // namespace quillon::script
