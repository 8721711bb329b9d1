// The PC and DOS as the system sees them. The system never talks to the host directly: every
// key, every screen cell, every clock reading and every wait goes through the current Platform.
// The host platform (platform/host) serves a real terminal; the fake platform (platform/fake)
// serves tests on a virtual clock.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/country.h"
#include "platform/interrupts.h"
#include "platform/video_buffer.h"

namespace quillon::platform {

// A BIOS key word: the character in the low byte, the scan code in the high byte.
// Extended keys (function keys, arrows, Alt combinations) have character 0.
using KeyWord = uint16_t;
constexpr KeyWord MakeKeyWord(uint8_t scan, uint8_t ch) {
  return static_cast<KeyWord>((scan << 8) | ch);
}
constexpr uint8_t KeyChar(KeyWord key) {
  return static_cast<uint8_t>(key & 0xFF);
}
constexpr uint8_t KeyScan(KeyWord key) {
  return static_cast<uint8_t>(key >> 8);
}

// DOS date and time of day.
struct DosDateTime {
  int year = 1980, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, hundredths = 0;
  int dayOfWeek = 2;  // 0 = Sunday; 1 January 1980 was a Tuesday
};

// BIOS timer: 1193180 / 65536 ticks a second, counted from midnight.
inline constexpr double kTicksPerSecond = 1193180.0 / 65536.0;

inline constexpr double kForever = std::numeric_limits<double>::infinity();

// Something besides the keyboard that can wake a wait: a serial line, a socket, a child
// program, the built-in modem's timers. The platform services every source at each poll
// point, on the main thread, which is where "interrupts" run.
class EventSource {
 public:
  virtual ~EventSource() = default;
  // Host: a file descriptor to poll for input (-1 for none) and the poll events wanted.
  virtual int PollFd() const { return -1; }
  virtual short PollEvents() const;
  // The time (on the platform's clock, in seconds) at which the source next has something to
  // do by itself, such as a paced byte falling due; kForever for none.
  virtual double NextEventTime() const { return kForever; }
  // Called at every poll point with the current time: take what arrived, run due work.
  virtual void Service(double now) = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // --- Video: the program writes cells into the buffer; the platform presents them.
  VideoBuffer& Video() { return video_; }
  // The adapter the screen layer's detection finds (QUILLON_VIDEO on the host).
  virtual Adapter VideoAdapter() const { return adapter_; }

  // --- Keyboard. Each call is a poll point (sources serviced, ticks delivered, the screen
  // flushed when output has gone on for a while).
  virtual bool KeyWaiting() = 0;
  // The key word waiting, without removing it; false when none is waiting.
  virtual bool PeekKeyWord(KeyWord& key) = 0;
  // Removes the key that PeekKeyWord showed.
  virtual void ConsumeKey() = 0;
  // Takes the first waiting key whose character is ch out of the type-ahead, wherever it stands
  // (Esc typed behind keys that nothing reads yet); true when there was one.
  virtual bool TakeWaitingChar(uint8_t ch);
  // Removes and returns the next key, waiting (without using the processor) until one comes. In
  // an unattended run, where no key will ever come, Esc at once.
  KeyWord ReadKeyWord();
  // BIOS shift flags (bit 0 right shift, 1 left shift, 2 Ctrl, 3 Alt), as far as known.
  virtual uint8_t ShiftState() { return 0; }

  // --- The end of the run asked for from outside the program's screens: the terminal closed
  // (SIGHUP), the program was told to end (SIGTERM), or the user left the notice of a terminal
  // too small. From then on the keyboard gives Esc whenever no typed key is waiting, so every
  // screen and every wait for a key unwinds.
  bool EndRequested() const { return end_requested_; }
  void RequestEnd() { end_requested_ = true; }

  // --- A run with nobody at the keyboard (from cron, without a terminal): a read that would
  // wait for a key gets Esc instead, so that no screen waits for ever; the on-line waits, which
  // only look for a key, run as they do when nobody types.
  bool Unattended() const { return unattended_; }
  void SetUnattended(bool unattended) { unattended_ = unattended; }

  // --- Time.
  virtual double Now() = 0;  // monotonic seconds on this platform's clock
  virtual DosDateTime LocalTime() = 0;
  uint32_t BiosTicks();  // ticks since midnight

  // The timer-tick chain (interrupt 1Ch): each handler runs once per tick, on the main thread,
  // at poll points. A handler that needs to see every tick promptly (an animation, a clock on
  // the screen) asks the waits to wake every wakeTicks ticks; otherwise missed ticks are
  // delivered together at the next poll point. Returns an id for RemoveTickHandler.
  int AddTickHandler(std::function<void()> handler, int wakeTicks = 0);
  void RemoveTickHandler(int id);

  // --- Waiting: the one blocking call. Returns when a key is waiting, a source did some work,
  // a wanted tick fell due, or the deadline (on Now()'s clock) passed. Flushes the screen first.
  virtual void Wait(double deadline) = 0;
  // The same wait for code that a key typed ahead must not cut short (a pause between the
  // bytes sent to the modem, the wait for a quiet line): a waiting key does not end it and
  // stays queued. Returns when a source did some work, a wanted tick fell due, or the deadline
  // passed.
  virtual void WaitWithoutKeys(double deadline) = 0;
  // A pause: returns only when the deadline has passed, even while a key is waiting (keys that
  // arrive stay queued; sources and ticks are serviced meanwhile). Flushes the screen first.
  void Sleep(double deadline);

  // Presents the video buffer now (the host draws the changed cells; the fake does nothing).
  virtual void Flush() {}

  void AddSource(EventSource* source);
  void RemoveSource(EventSource* source);

  // --- Sound: a tone of hz for ms milliseconds (the terminal bell on the host).
  virtual void Beep(int hz, int ms) = 0;

  // --- Secrets: fills `bytes` from the system's cryptographically secure random source (the
  // fake platform gives bytes a test can choose); false when there is no such source.
  virtual bool SecureRandom(uint8_t* bytes, size_t count) = 0;

  // --- Process: the command tail as DOS would pass it, and the environment.
  const std::string& CommandTail() const { return command_tail_; }
  void SetCommandTail(std::string tail) { command_tail_ = std::move(tail); }
  virtual std::string GetEnv(const std::string& name) = 0;
  // The host directory holding the running program (where the files it ships with are
  // installed); the host reads it from the system, tests set it.
  virtual std::string ProgramDirectory() { return program_directory_; }
  void SetProgramDirectory(std::string directory) { program_directory_ = std::move(directory); }

  // --- DOS country information (the host's locale; tests set their own).
  const CountryInfo& Country() const { return country_; }
  void SetCountry(CountryInfo country) { country_ = std::move(country); }

  // Suspends the screen (the host hands the terminal back to the shell) and resumes it.
  virtual void SuspendScreen() {}
  virtual void ResumeScreen() {}

  // --- Interrupt vectors. A vector holds the handler the program installed, or the machine's
  // own. Vector 1Ch is called on every timer tick (and the waits wake for every tick while a
  // handler of the program is on it), after the tick handlers.
  FrameHandler GetVector(uint8_t vector);
  void SetVector(uint8_t vector, FrameHandler handler);
  void CallInterrupt(uint8_t vector, InterruptFrame& frame);

  // --- Program execution. The arguments as the program was given them (the command tail is
  // these joined with blanks), the directory this program was started from, and the run of
  // another program in the terminal: the screen stays as it is, the keyboard is the child's,
  // ticks and sources are serviced meanwhile. DosError is 0 when the child ran (its exit code
  // is then in ExitCode), else the DOS error of the execution.
  struct ProgramResult {
    int DosError = 0;
    int ExitCode = 0;
  };
  const std::vector<std::string>& Arguments() const { return arguments_; }
  void SetArguments(std::vector<std::string> arguments);
  virtual bool IsProgram(const std::string&) { return false; }
  virtual ProgramResult RunProgram(const std::string& program,
                                   const std::vector<std::string>& arguments);
  // The most the program's main stack has grown to so far, in bytes; -1 when unknown.
  virtual int64_t StackHighWater() { return -1; }
  // The environment strings ("NAME=value") in their order.
  virtual std::vector<std::string> EnvironmentStrings() { return {}; }
  // The current directory of the process, and a change of it (a DOS error code, 0 = done).
  virtual std::string CurrentDirectory() { return std::string(); }
  virtual int ChangeDirectory(const std::string& directory);

 protected:
  // Runs the tick handlers for every tick that has passed since the last delivery and
  // services the sources; called by the implementations at each poll point.
  void DeliverEvents(double now);
  // The next time a wait must wake for a tick handler that asked for it.
  double NextTickWake() const;

  VideoBuffer video_;
  Adapter adapter_ = Adapter::Vga;
  std::vector<EventSource*> sources_;

  // The machine's own handler of a vector: what runs when the program has not hooked it.
  virtual void MachineInterrupt(uint8_t vector, InterruptFrame& frame);
  // Runs the tick handlers and vector 1Ch for one tick.
  void RunTick();

  // The Esc that stands in for a key once the end was requested; false before.
  bool EndKey(KeyWord& key) const;

  // The handler GetVector gives for a vector the program has not hooked.
  struct MachineCall {
    Platform* platform;
    uint8_t vector;
    void operator()(InterruptFrame& frame) const { platform->MachineInterrupt(vector, frame); }
  };

 private:
  struct TickHandler {
    int id;
    std::function<void()> handler;
    int wakeTicks;
  };
  // Ticks are counted from the first time something wants them.
  void StartTicks();
  std::vector<TickHandler> tick_handlers_;
  int next_tick_id_ = 1;
  bool ticks_started_ = false;
  bool end_requested_ = false;
  bool unattended_ = false;
  double last_tick_time_ = 0;  // time of the last tick delivered
  std::string command_tail_;
  std::string program_directory_;
  std::vector<std::string> arguments_;
  CountryInfo country_;
  std::array<FrameHandler, 256> vectors_{};  // empty: the machine's own handler
};

// The platform in use. Set once by the program's entry point or by a test fixture.
Platform& Current();
void SetCurrent(Platform* platform);

}  // namespace quillon::platform
