// The platform of a real machine: the terminal through ncursesw, the host clock, poll(2).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/host/process_link.h"
#include "platform/key_decoder.h"
#include "platform/platform.h"

namespace quillon::platform {

class TerminalRenderer;

class HostPlatform : public Platform {
 public:
  // Takes the command tail from the arguments (joined with blanks, as DOS passes it).
  HostPlatform(int argc, char** argv);
  // The arguments given without the program's name.
  explicit HostPlatform(std::vector<std::string> arguments);
  ~HostPlatform() override;

  // Opens the terminal (ncursesw, raw input); until then the platform has no screen.
  void StartScreen();
  // Gives the terminal back (the screen is left as the program drew it when keep is true).
  void StopScreen();
  // A run without a terminal: no screen is drawn, the keyboard is not read (see
  // Platform::Unattended), and SIGHUP and SIGTERM end the run in good order as they do on a
  // terminal.
  void StartUnattended();
  // Whether the standard output is a terminal (a run from cron has none).
  static bool OutputIsTerminal();

  bool KeyWaiting() override;
  bool PeekKeyWord(KeyWord& key) override;
  void ConsumeKey() override;
  bool TakeWaitingChar(uint8_t ch) override;
  double Now() override;
  DosDateTime LocalTime() override;
  void Wait(double deadline) override;
  void WaitWithoutKeys(double deadline) override;
  void Flush() override;
  void Beep(int hz, int ms) override;
  bool SecureRandom(uint8_t* bytes, size_t count) override;
  std::string GetEnv(const std::string& name) override;
  std::string ProgramDirectory() override;
  void SuspendScreen() override;
  void ResumeScreen() override;
  bool IsProgram(const std::string& path) override;
  ProgramResult RunProgram(const std::string& program,
                           const std::vector<std::string>& arguments) override;
  std::vector<std::string> EnvironmentStrings() override;
  int64_t StackHighWater() override;
  std::string CurrentDirectory() override;
  int ChangeDirectory(const std::string& directory) override;

 protected:
  // The installation check of the resident programs goes on to the parent's memory.
  void MachineInterrupt(uint8_t vector, InterruptFrame& frame) override;

 private:
  void PollOnce(double timeoutSeconds);
  void ReadTerminal();
  // Esc or Ctrl-C typed while the notice of a terminal too small is shown (among the keys from
  // index `from` on) ends the run; the keys from it on are dropped.
  void TakeNoticeKeys(size_t from);
  // What the signal handlers reported: a new terminal size, a request to end.
  static int SignalFd();
  static void CatchSignals();
  void TakeSignals();
  void TakeNewSize();
  void MaybeFlush();
  // Waits for the child to end while the link, the sources and the ticks are serviced.
  void WaitForChild(int pid, ChildLink& link, int& status);
  void AnswerChild(ChildLink& link, const std::string& request);
  // The records of the parent's chain, as this program sees them.
  void CheckParent(InterruptFrame& frame);

  std::unique_ptr<TerminalRenderer> renderer_;
  TerminalKeyDecoder decoder_;
  std::vector<KeyWord> keys_;
  double esc_deadline_ = kForever;
  double last_flush_ = 0;
  double last_beep_ = -1;
  bool sound_ = true;
  int input_fd_ = 0;
  bool suspended_ = false;
  bool screen_lent_ = false;  // a child has the terminal and draws the screen
  bool resize_pending_ = false;
  std::unique_ptr<ParentLink> parent_link_;
  std::vector<std::unique_ptr<ResidentRecord>> parent_records_;
};

}  // namespace quillon::platform
