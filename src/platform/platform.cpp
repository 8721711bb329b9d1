/*
 * Gives Platform its shared behaviour on top of the key, clock and wait calls each implementation
 * supplies: key reads built on PeekKeyWord and ConsumeKey, the timer-tick chain, event sources,
 * the interrupt vector table, and default answers for program execution. Implementations call
 * DeliverEvents at each poll point, which services the sources and then runs RunTick once for
 * every tick that has passed. NextTickWake tells their waits when a tick handler or a hooked
 * vector 1Ch next needs them. Ticks are counted only after StartTicks, which the first tick
 * handler or the first hook of vector 1Ch triggers.
 */
#include "platform/platform.h"

#include <poll.h>

#include <algorithm>
#include <cmath>

#include "platform/keys.h"

namespace quillon::platform {
namespace {
Platform* current_platform = nullptr;
// Ticks delivered in one go after a long stop (a suspended terminal, a slow disk) are capped:
// the handlers meter time, and a day's worth of ticks is the most a BIOS could count.
constexpr double kMaxCatchUpTicks = 24 * 3600 * kTicksPerSecond;
// A platform that cannot run programs answers as DOS does for a program it cannot find.
constexpr int kNoProgramHere = 2;
}  // namespace

short EventSource::PollEvents() const {
  return POLLIN;
}

Platform& Current() {
  return *current_platform;
}
void SetCurrent(Platform* platform) {
  current_platform = platform;
}

KeyWord Platform::ReadKeyWord() {
  KeyWord key = 0;
  while (!PeekKeyWord(key)) {
    // An unattended run would otherwise wait here for ever; the Esc is made up and nothing is
    // consumed.
    if (unattended_) return MakeKeyWord(scan::kEsc, ch::kEsc);
    Wait(kForever);
  }
  ConsumeKey();
  return key;
}

// This default takes ch only when it is the first waiting key; a matching key behind others stays
// where it is.
bool Platform::TakeWaitingChar(uint8_t ch) {
  KeyWord key = 0;
  if (!PeekKeyWord(key) || KeyChar(key) != ch) return false;
  ConsumeKey();
  return true;
}

bool Platform::EndKey(KeyWord& key) const {
  if (!end_requested_) return false;
  key = MakeKeyWord(scan::kEsc, ch::kEsc);
  return true;
}

void Platform::Sleep(double deadline) {
  Flush();
  while (Now() < deadline) WaitWithoutKeys(deadline);
}

uint32_t Platform::BiosTicks() {
  DosDateTime t = LocalTime();
  // Example: 12:00:00.00 is 43200 s, times 18.2065 ticks a second gives 786520 ticks.
  double seconds = t.hour * 3600.0 + t.minute * 60.0 + t.second + t.hundredths / 100.0;
  return static_cast<uint32_t>(seconds * kTicksPerSecond);
}

int Platform::AddTickHandler(std::function<void()> handler, int wakeTicks) {
  StartTicks();
  int id = next_tick_id_++;
  tick_handlers_.push_back({id, std::move(handler), wakeTicks});
  return id;
}

void Platform::StartTicks() {
  if (ticks_started_) return;
  ticks_started_ = true;
  last_tick_time_ = Now();
}

void Platform::RemoveTickHandler(int id) {
  std::erase_if(tick_handlers_, [id](const TickHandler& h) { return h.id == id; });
}

void Platform::AddSource(EventSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
    sources_.push_back(source);
}

void Platform::RemoveSource(EventSource* source) {
  std::erase(sources_, source);
}

void Platform::DeliverEvents(double now) {
  // Sources first: received bytes are stored before the tick handlers look at the line.
  std::vector<EventSource*> sources = sources_;
  for (EventSource* source : sources) {
    if (std::find(sources_.begin(), sources_.end(), source) != sources_.end()) source->Service(now);
  }
  if (!ticks_started_) return;
  // The 1e-6 keeps a gap of exactly n ticks from rounding down to n-1. Example: 0.2 s after the
  // last tick is 3.64 ticks, so 3 run and last_tick_time_ moves on by 3/18.2065 ≈ 0.165 s, keeping
  // the rest for the next delivery.
  double due = std::floor((now - last_tick_time_) * kTicksPerSecond + 1e-6);
  if (due <= 0) return;
  due = std::min(due, kMaxCatchUpTicks);
  last_tick_time_ += due / kTicksPerSecond;
  // A gap is larger than a second here only after the cap, and then the clock restarts from now
  // instead of owing ticks that will never run.
  if (now - last_tick_time_ > 1.0) last_tick_time_ = now;
  for (long i = 0; i < static_cast<long>(due); ++i) RunTick();
}

void Platform::RunTick() {
  // A handler may remove itself or another; run over a copy of the ids.
  std::vector<int> ids;
  for (const TickHandler& h : tick_handlers_) ids.push_back(h.id);
  for (int id : ids) {
    auto it = std::find_if(tick_handlers_.begin(), tick_handlers_.end(),
                           [id](const TickHandler& h) { return h.id == id; });
    if (it != tick_handlers_.end()) {
      // Copied before the call: a handler that removes itself would otherwise destroy the function
      // object it is running in.
      std::function<void()> handler = it->handler;
      handler();
    }
  }
  if (vectors_[kTimerTickVector]) {
    InterruptFrame frame;
    CallInterrupt(kTimerTickVector, frame);
  }
}

FrameHandler Platform::GetVector(uint8_t vector) {
  if (vectors_[vector]) return vectors_[vector];
  return MachineCall{this, vector};
}

void Platform::SetVector(uint8_t vector, FrameHandler handler) {
  // A MachineCall handed back from GetVector stands for the machine's own handler; storing it as
  // empty stops NextTickWake and CallInterrupt from treating it as a hook.
  if (handler.target<MachineCall>() != nullptr) handler = nullptr;
  if (vector == kTimerTickVector && handler) StartTicks();
  vectors_[vector] = std::move(handler);
}

void Platform::CallInterrupt(uint8_t vector, InterruptFrame& frame) {
  if (vectors_[vector]) {
    FrameHandler handler = vectors_[vector];
    handler(frame);
  } else {
    MachineInterrupt(vector, frame);
  }
}

void Platform::MachineInterrupt(uint8_t, InterruptFrame&) {}

void Platform::SetArguments(std::vector<std::string> arguments) {
  std::string tail;
  for (const std::string& argument : arguments) tail += ' ' + argument;
  SetCommandTail(tail);
  arguments_ = std::move(arguments);
}

Platform::ProgramResult Platform::RunProgram(const std::string&, const std::vector<std::string>&) {
  return {kNoProgramHere, 0};
}

int Platform::ChangeDirectory(const std::string&) {
  return 0;
}

double Platform::NextTickWake() const {
  // A hooked vector 1Ch needs every tick, so its interval is 1; otherwise the smallest positive
  // wakeTicks wins and 0 means nobody asked. Example: handlers asking 9 and 4 give last_tick_time_
  // + 4/18.2065 ≈ 0.22 s.
  int wake = vectors_[kTimerTickVector] ? 1 : 0;
  for (const TickHandler& h : tick_handlers_) {
    if (h.wakeTicks > 0 && (wake == 0 || h.wakeTicks < wake)) wake = h.wakeTicks;
  }
  if (wake == 0) return kForever;
  return last_tick_time_ + wake / kTicksPerSecond;
}

}  // namespace quillon::platform
