/*
 * Simulates the platform for tests on a virtual clock, now_. script_ is a queue of timed steps,
 * each either a key or an action. New steps are queued after the last one, so timings add up. Wait
 * moves the clock to the earliest of the deadline, the next step, a tick or a source event. It
 * runs due actions and throws ScriptExhausted when nothing more can happen or too long passes
 * without activity. LocalTime derives the calendar from start_ plus now_.
 */
#include "platform/fake/fake_platform.h"

#include <algorithm>
#include <cmath>

#include "platform/key_decoder.h"

namespace quillon::platform {
namespace {

// Day arithmetic for the virtual calendar: days since 1 January 1980, and back.
bool Leap(int y) {
  // Gregorian rule: 1900 is not a leap year, 2000 is.
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
int DaysIn(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m runs from 1 to 12, and February has 29 days in a leap year.
  return m == 2 && Leap(y) ? 29 : kDays[m - 1];
}

}  // namespace

// The other fields keep DosDateTime's own defaults.
DosDateTime FakePlatform::DefaultStart() {
  DosDateTime t;
  t.year = 1991;
  t.month = 6;
  t.day = 14;
  t.hour = 10;
  t.dayOfWeek = 5;
  return t;
}

FakePlatform::FakePlatform(DosDateTime start) : start_(start) {
  // This is the start's time of day in seconds, for example 10:00:00.00 gives 36000.
  start_seconds_ =
      start.hour * 3600.0 + start.minute * 60.0 + start.second + start.hundredths / 100.0;
}

double FakePlatform::ScheduleTime(double afterSeconds) {
  // The delay counts from the later of now and the last queued step. With now 0 and the last step
  // due at 5, an afterSeconds of 2 makes the new step due at 7.
  double base = script_.empty() ? now_ : std::max(now_, script_.back().due);
  return base + afterSeconds;
}

void FakePlatform::PressKey(KeyWord key, double afterSeconds) {
  script_.push_back({ScheduleTime(afterSeconds), key, nullptr});
}

void FakePlatform::TypeText(const std::string& text, double afterSeconds) {
  bool first = true;
  for (unsigned char c : text) {
    // Only the first character waits. The rest fall due at the same moment.
    PressKey(KeyForChar(c), first ? afterSeconds : 0);
    first = false;
  }
}

void FakePlatform::PressScan(uint8_t scanCode, double afterSeconds) {
  PressKey(MakeKeyWord(scanCode, 0), afterSeconds);
}

void FakePlatform::Then(std::function<void()> action, double afterSeconds) {
  script_.push_back({ScheduleTime(afterSeconds), 0, std::move(action)});
}

double FakePlatform::NextStepTime() const {
  return script_.empty() ? kForever : script_.front().due;
}

void FakePlatform::RunDueActions() {
  // Only actions at the front run. A due key ahead of an action holds it back until that key is
  // consumed. An action may queue new steps.
  while (!script_.empty() && script_.front().action && script_.front().due <= now_) {
    std::function<void()> action = std::move(script_.front().action);
    script_.pop_front();
    last_activity_ = now_;
    action();
  }
}

bool FakePlatform::KeyWaiting() {
  DeliverEvents(now_);
  KeyWord key;
  return PeekKeyWord(key);
}

bool FakePlatform::PeekKeyWord(KeyWord& key) {
  // The front step must be a key that is already due. Otherwise EndKey supplies the result.
  if (script_.empty() || script_.front().action || script_.front().due > now_) return EndKey(key);
  key = script_.front().key;
  return true;
}

void FakePlatform::ConsumeKey() {
  // Nothing is removed unless the front step is a due key.
  if (!script_.empty() && !script_.front().action && script_.front().due <= now_) {
    script_.pop_front();
    last_activity_ = now_;
  }
}

bool FakePlatform::TakeWaitingChar(uint8_t ch) {
  // Only the keys already typed: up to the first one still to come or the first action.
  for (auto step = script_.begin(); step != script_.end(); ++step) {
    if (step->action || step->due > now_) return false;
    if (KeyChar(step->key) != ch) continue;
    // Only the first matching key is removed, and the keys before it keep their order.
    script_.erase(step);
    last_activity_ = now_;
    return true;
  }
  return false;
}

DosDateTime FakePlatform::LocalTime() {
  double total = start_seconds_ + now_;
  // For example, at 10:00 start with now_ 90000, total is 126000: one day passes and in_day is
  // 39600, giving 11:00:00.00. The 1e-6 keeps a product such as 28.9999999 from flooring one
  // hundredth short.
  long days = static_cast<long>(std::floor(total / 86400.0));
  double in_day = total - days * 86400.0;
  DosDateTime t = start_;
  for (long d = 0; d < days; ++d) {
    t.dayOfWeek = (t.dayOfWeek + 1) % 7;
    if (++t.day > DaysIn(t.year, t.month)) {
      t.day = 1;
      if (++t.month > 12) {
        t.month = 1;
        ++t.year;
      }
    }
  }
  long centis = static_cast<long>(std::floor(in_day * 100.0 + 1e-6));
  t.hour = static_cast<int>(centis / 360000);
  t.minute = static_cast<int>(centis / 6000 % 60);
  t.second = static_cast<int>(centis / 100 % 60);
  t.hundredths = static_cast<int>(centis % 100);
  return t;
}

void FakePlatform::Wait(double deadline) {
  ++waits_;
  // Actions that are due run first: they may look at the screen the program has just drawn.
  RunDueActions();
  KeyWord key;
  // When a key is already due, Wait returns without moving the clock.
  if (PeekKeyWord(key)) return;
  double next = std::min({deadline, NextStepTime(), NextTickWake()});
  double source_next = kForever;
  for (EventSource* source : sources_) source_next = std::min(source_next, source->NextEventTime());
  // Work of a source (the line, the service) keeps the script alive; waiting on deadlines and
  // ticks alone does not, so a program stuck in a menu loop ends the test.
  if (source_next <= next) {
    next = source_next;
    last_activity_ = std::max(last_activity_, next);
  }
  // Reaching a script step also counts as activity.
  if (next == NextStepTime()) last_activity_ = std::max(last_activity_, next);
  // idle_limit_ bounds the virtual time since the last key, action or source work.
  if (next == kForever || next - last_activity_ > idle_limit_) {
    throw ScriptExhausted("the program waits for a key the script does not give");
  }
  // The clock never moves backward.
  if (next > now_) now_ = next;
  DeliverEvents(now_);
  RunDueActions();
}

void FakePlatform::WaitWithoutKeys(double deadline) {
  ++waits_;
  // The script is ignored here. Only the deadline, ticks and sources can end the wait.
  double next = std::min(deadline, NextTickWake());
  for (EventSource* source : sources_) next = std::min(next, source->NextEventTime());
  if (next == kForever) throw ScriptExhausted("the program waits for a line that stays silent");
  if (next > now_) now_ = next;
  DeliverEvents(now_);
}

void FakePlatform::Advance(double seconds) {
  double end = now_ + seconds;
  // The clock stops at every tick and source event up to end and delivers events at each stop,
  // ending exactly at end.
  while (now_ < end) {
    double next = std::min(end, NextTickWake());
    for (EventSource* source : sources_) next = std::min(next, source->NextEventTime());
    now_ = std::max(now_, next);
    DeliverEvents(now_);
  }
}

void FakePlatform::Beep(int, int) {
  ++beeps_;
}

bool FakePlatform::SecureRandom(uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    // Queued bytes are used first, then the generator. The result is always true.
    if (!random_bytes_.empty()) {
      bytes[i] = random_bytes_.front();
      random_bytes_.pop_front();
      continue;
    }
    // xorshift32: the same bytes in every run of a test.
    random_state_ ^= random_state_ << 13;
    random_state_ ^= random_state_ >> 17;
    random_state_ ^= random_state_ << 5;
    bytes[i] = static_cast<uint8_t>(random_state_ >> 24);
  }
  return true;
}

void FakePlatform::QueueRandomBytes(const std::vector<uint8_t>& bytes) {
  random_bytes_.insert(random_bytes_.end(), bytes.begin(), bytes.end());
}

std::string FakePlatform::GetEnv(const std::string& name) {
  auto it = env_.find(name);
  // An unset name gives an empty string.
  return it == env_.end() ? std::string() : it->second;
}

std::vector<std::string> FakePlatform::EnvironmentStrings() {
  std::vector<std::string> strings;
  // Each string has the form "name=value", in env_'s order.
  for (const auto& [name, value] : env_) strings.push_back(name + "=" + value);
  return strings;
}

Platform::ProgramResult FakePlatform::RunProgram(const std::string& program,
                                                 const std::vector<std::string>& arguments) {
  // Without a test runner, the base Platform runs the program.
  if (!runner_) return Platform::RunProgram(program, arguments);
  return runner_(program, arguments);
}

int FakePlatform::ChangeDirectory(const std::string& directory) {
  // Only the directory is recorded, and the result is always 0.
  directory_ = directory;
  return 0;
}

bool FakePlatform::ScreenContains(const std::string& text) const {
  for (int row = 0; row < video_.Rows(); ++row) {
    // Each row is searched on its own, so text that runs across rows is not found.
    if (video_.RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace quillon::platform
