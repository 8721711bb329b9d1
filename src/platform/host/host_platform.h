// The platform of a real machine: the terminal through ncursesw, the host clock, poll(2).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/platform.h"

namespace quillon::platform {

class TerminalRenderer;

class HostPlatform : public Platform {
 public:
  // Takes the command tail from the arguments (joined with blanks, as DOS passes it).
  HostPlatform(int argc, char** argv);
  ~HostPlatform() override;

  // Opens the terminal (ncursesw, raw input); until then the platform has no screen.
  void StartScreen();
  // Gives the terminal back (the screen is left as the program drew it when keep is true).
  void StopScreen();

  bool KeyWaiting() override;
  bool PeekKeyWord(KeyWord& key) override;
  void ConsumeKey() override;
  double Now() override;
  DosDateTime LocalTime() override;
  void Wait(double deadline) override;
  void Sleep(double deadline) override;
  void WaitWithoutKeys(double deadline) override;
  void Flush() override;
  void Beep(int hz, int ms) override;
  std::string GetEnv(const std::string& name) override;
  void SuspendScreen() override;
  void ResumeScreen() override;

 private:
  void PollOnce(double timeoutSeconds);
  void ReadTerminal();
  void MaybeFlush();

  std::unique_ptr<TerminalRenderer> renderer_;
  TerminalKeyDecoder decoder_;
  std::vector<KeyWord> keys_;
  double esc_deadline_ = kForever;
  double last_flush_ = 0;
  double last_beep_ = -1;
  bool sound_ = true;
  int input_fd_ = 0;
};

}  // namespace quillon::platform
