#include "platform/platform.h"

#include <poll.h>

#include <algorithm>
#include <cmath>

namespace quillon::platform {
namespace {
Platform* current_platform = nullptr;
// Ticks delivered in one go after a long stop (a suspended terminal, a slow disk) are capped:
// the handlers meter time, and a day's worth of ticks is the most a BIOS could count.
constexpr double kMaxCatchUpTicks = 24 * 3600 * kTicksPerSecond;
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
  while (!PeekKeyWord(key)) Wait(kForever);
  ConsumeKey();
  return key;
}

void Platform::Sleep(double deadline) {
  Flush();
  while (Now() < deadline) WaitWithoutKeys(deadline);
}

uint32_t Platform::BiosTicks() {
  DosDateTime t = LocalTime();
  double seconds = t.hour * 3600.0 + t.minute * 60.0 + t.second + t.hundredths / 100.0;
  return static_cast<uint32_t>(seconds * kTicksPerSecond);
}

int Platform::AddTickHandler(std::function<void()> handler, int wakeTicks) {
  if (!ticks_started_) {
    ticks_started_ = true;
    last_tick_time_ = Now();
  }
  int id = next_tick_id_++;
  tick_handlers_.push_back({id, std::move(handler), wakeTicks});
  return id;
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
  double due = std::floor((now - last_tick_time_) * kTicksPerSecond + 1e-6);
  if (due <= 0) return;
  due = std::min(due, kMaxCatchUpTicks);
  last_tick_time_ += due / kTicksPerSecond;
  if (now - last_tick_time_ > 1.0) last_tick_time_ = now;
  for (long i = 0; i < static_cast<long>(due); ++i) {
    // A handler may remove itself or another; run over a copy of the ids.
    std::vector<int> ids;
    for (const TickHandler& h : tick_handlers_) ids.push_back(h.id);
    for (int id : ids) {
      auto it = std::find_if(tick_handlers_.begin(), tick_handlers_.end(),
                             [id](const TickHandler& h) { return h.id == id; });
      if (it != tick_handlers_.end()) {
        std::function<void()> handler = it->handler;
        handler();
      }
    }
  }
}

double Platform::NextTickWake() const {
  int wake = 0;
  for (const TickHandler& h : tick_handlers_) {
    if (h.wakeTicks > 0 && (wake == 0 || h.wakeTicks < wake)) wake = h.wakeTicks;
  }
  if (wake == 0) return kForever;
  return last_tick_time_ + wake / kTicksPerSecond;
}

}  // namespace quillon::platform
