// The platform for tests: a virtual clock that jumps to the next event whenever the program
// waits, scripted keys and actions, the video buffer to inspect, a bell counter.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/platform.h"

namespace quillon::platform {

// Thrown when the program waits for a key that the script will never give: the test is over
// or wrong. Only the fake platform throws; the system code itself never does.
struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class FakePlatform : public Platform {
 public:
  // The virtual clock starts at the given local date and time.
  explicit FakePlatform(DosDateTime start = DefaultStart());
  static DosDateTime DefaultStart();

  // --- Script. Keys and actions run in order; each waits until the virtual time has reached
  // the moment it was scheduled for and everything before it has been read.
  void PressKey(KeyWord key, double afterSeconds = 0);
  void TypeText(const std::string& text, double afterSeconds = 0);  // ordinary characters
  void PressScan(uint8_t scanCode, double afterSeconds = 0);        // an extended key
  // Runs the action when the program next waits for a key after everything before it was
  // consumed (and afterSeconds more have passed): the place to look at the screen between two
  // keys.
  void Then(std::function<void()> action, double afterSeconds = 0);
  // How long the program may wait with nothing scripted before ScriptExhausted is thrown.
  void SetIdleLimit(double seconds) { idle_limit_ = seconds; }

  // --- Platform.
  bool KeyWaiting() override;
  bool PeekKeyWord(KeyWord& key) override;
  void ConsumeKey() override;
  bool TakeWaitingChar(uint8_t ch) override;
  double Now() override { return now_; }
  DosDateTime LocalTime() override;
  void Wait(double deadline) override;
  void WaitWithoutKeys(double deadline) override;
  void Beep(int hz, int ms) override;
  bool SecureRandom(uint8_t* bytes, size_t count) override;
  std::string GetEnv(const std::string& name) override;
  std::vector<std::string> EnvironmentStrings() override;
  ProgramResult RunProgram(const std::string& program,
                           const std::vector<std::string>& arguments) override;
  std::string CurrentDirectory() override { return directory_; }
  int ChangeDirectory(const std::string& directory) override;

  // --- Test controls.
  void SetEnv(const std::string& name, const std::string& value) { env_[name] = value; }
  // Runs in place of a child program; without one every program is "not found".
  using ProgramRunner =
      std::function<ProgramResult(const std::string& program, const std::vector<std::string>&)>;
  void SetProgramRunner(ProgramRunner runner) { runner_ = std::move(runner); }
  void SetDirectory(const std::string& directory) { directory_ = directory; }
  void SetAdapter(Adapter adapter) { adapter_ = adapter; }
  // The secure random source gives these bytes first, then a fixed pseudo-random sequence.
  void QueueRandomBytes(const std::vector<uint8_t>& bytes);
  void Advance(double seconds);  // moves the clock on, delivering what falls due
  int BeepCount() const { return beeps_; }
  std::string ScreenRow(int row) const { return video_.RowText(row); }  // 0-based row
  // True when the text appears anywhere on the screen.
  bool ScreenContains(const std::string& text) const;
  uint8_t AttrAt(int column, int row) const { return video_.At(column, row).attr; }
  int WaitCount() const { return waits_; }
  void SetStackHighWater(int64_t bytes) { stack_high_water_ = bytes; }
  int64_t StackHighWater() override { return stack_high_water_; }

 private:
  struct Step {
    double due;   // absolute virtual time
    KeyWord key;  // when action is empty
    std::function<void()> action;
  };
  double NextStepTime() const;  // when the head of the script is due (kForever when empty)
  void RunDueActions();
  double ScheduleTime(double afterSeconds);

  double now_ = 0;
  double start_seconds_;  // seconds from midnight of the start day at virtual time 0
  DosDateTime start_;
  std::deque<Step> script_;
  double idle_limit_ = 600;
  double last_activity_ = 0;
  int beeps_ = 0;
  std::deque<uint8_t> random_bytes_;
  uint32_t random_state_ = 2463534242u;
  int waits_ = 0;
  std::map<std::string, std::string> env_;
  ProgramRunner runner_;
  std::string directory_ = "/work";
  int64_t stack_high_water_ = -1;
};

}  // namespace quillon::platform
