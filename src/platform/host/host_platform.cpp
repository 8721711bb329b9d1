#include "platform/host/host_platform.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "platform/cp437.h"
#include "platform/host/terminal_renderer.h"
#include "platform/keys.h"

namespace quillon::platform {
namespace {

// How long an Esc waits for the rest of an escape sequence before it counts as the Esc key.
constexpr double kEscDelay = 0.03;
// During continuous output the screen is sent at most this often.
constexpr double kFlushInterval = 0.025;
// The terminal bell rings at most this often.
constexpr double kBellInterval = 0.25;

// The signal handlers' way into the poll loop: one byte per signal, naming it.
int signal_pipe[2] = {-1, -1};
constexpr char kResized = 'r';
constexpr char kEndAsked = 'e';

// The command interpreter when COMSPEC is not set: the user's shell.
std::string HostShell() {
  const char* shell = std::getenv("SHELL");
  return shell != nullptr && *shell != '\0' ? std::string(shell) : std::string("/bin/sh");
}

void Signalled(char what) {
  int saved = errno;
  if (signal_pipe[1] >= 0) (void)!write(signal_pipe[1], &what, 1);
  errno = saved;
}

void OnResize(int) {
  Signalled(kResized);
}

// The terminal closed or the program was told to end: the program ends in good order (a call
// is hung up and recorded), so these signals do not kill it.
void OnEndSignal(int) {
  Signalled(kEndAsked);
}

void Catch(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

// The keys that leave the notice of a terminal too small: Esc and Ctrl-C.
bool LeavesNotice(KeyWord key) {
  return KeyChar(key) == ch::kEsc || KeyChar(key) == ch::kCtrlC;
}

}  // namespace

int HostPlatform::SignalFd() {
  return signal_pipe[0];
}

HostPlatform::HostPlatform(int argc, char** argv)
    : HostPlatform(std::vector<std::string>(argv + 1, argv + argc)) {}

HostPlatform::HostPlatform(std::vector<std::string> arguments) {
  SetArguments(std::move(arguments));
  parent_link_ = ParentLink::FromEnvironment();
  SetCountry(HostCountryInfo());
  std::string video = GetEnv("QUILLON_VIDEO");
  if (video == "mono")
    adapter_ = Adapter::Mono;
  else if (video == "cga")
    adapter_ = Adapter::Cga;
  else if (video == "ega")
    adapter_ = Adapter::Ega;
  else
    adapter_ = Adapter::Vga;
  sound_ = GetEnv("QUILLON_SOUND") != "off";
}

HostPlatform::~HostPlatform() {
  StopScreen();
}

void HostPlatform::CatchSignals() {
  if (signal_pipe[0] >= 0 || pipe(signal_pipe) != 0) return;
  for (int fd : signal_pipe) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  Catch(SIGWINCH, OnResize);
  Catch(SIGHUP, OnEndSignal);
  Catch(SIGTERM, OnEndSignal);
}

void HostPlatform::StartUnattended() {
  CatchSignals();
  SetUnattended(true);
  input_fd_ = -1;  // poll(2) passes over it
  sound_ = false;
}

bool HostPlatform::OutputIsTerminal() {
  return isatty(STDOUT_FILENO) == 1;
}

void HostPlatform::StartScreen() {
  if (renderer_) return;
  CatchSignals();
  // A parent that runs this program in its terminal hands its screen over with it.
  std::string screen;
  if (parent_link_ && parent_link_->Request(kScreenRequest, screen)) DecodeScreen(screen, video_);
  renderer_ = std::make_unique<TerminalRenderer>(stdout, stdin);
  if (!renderer_->Ok()) renderer_.reset();
  last_flush_ = Now();
}

void HostPlatform::StopScreen() {
  renderer_.reset();
}

double HostPlatform::Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

DosDateTime HostPlatform::LocalTime() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  tm local{};
  time_t seconds = tv.tv_sec;
  localtime_r(&seconds, &local);
  DosDateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = std::min(local.tm_sec, 59);
  t.hundredths = static_cast<int>(tv.tv_usec / 10000);
  t.dayOfWeek = local.tm_wday;
  return t;
}

void HostPlatform::ReadTerminal() {
  uint8_t buffer[256];
  ssize_t n = read(input_fd_, buffer, sizeof buffer);
  if (n > 0) {
    size_t before = keys_.size();
    decoder_.Feed(buffer, static_cast<size_t>(n), keys_);
    TakeNoticeKeys(before);
    esc_deadline_ = decoder_.Pending() ? Now() + kEscDelay : kForever;
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    // The terminal is gone: nothing more will be typed, and the run ends.
    input_fd_ = -1;
    RequestEnd();
  }
}

void HostPlatform::TakeNoticeKeys(size_t from) {
  if (!renderer_ || !renderer_->NoticeShown()) return;
  auto leave = std::find_if(keys_.begin() + static_cast<long>(from), keys_.end(), LeavesNotice);
  if (leave == keys_.end()) return;
  keys_.erase(leave, keys_.end());
  RequestEnd();
}

void HostPlatform::TakeSignals() {
  char what[16];
  bool resized = false;
  for (ssize_t n; (n = read(SignalFd(), what, sizeof what)) > 0;) {
    for (ssize_t i = 0; i < n; ++i) {
      if (what[i] == kResized) resized = true;
      if (what[i] == kEndAsked) RequestEnd();
    }
  }
  resize_pending_ = resize_pending_ || resized;
  TakeNewSize();
}

void HostPlatform::TakeNewSize() {
  // While a child has the terminal the new size waits until the screen is this program's again.
  if (!resize_pending_ || !renderer_ || screen_lent_ || suspended_) return;
  resize_pending_ = false;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return;
  renderer_->Resize(size.ws_row, size.ws_col);
  Flush();
}

void HostPlatform::PollOnce(double timeoutSeconds) {
  std::vector<pollfd> fds;
  fds.push_back({input_fd_, POLLIN, 0});
  fds.push_back({SignalFd(), POLLIN, 0});
  for (EventSource* source : sources_) fds.push_back({source->PollFd(), source->PollEvents(), 0});
  int timeout_ms = -1;
  if (timeoutSeconds != kForever) {
    timeout_ms = static_cast<int>(std::ceil(std::max(0.0, timeoutSeconds) * 1000.0));
  }
  int ready = poll(fds.data(), fds.size(), timeout_ms);
  if (ready > 0) {
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) ReadTerminal();
    if (fds[1].revents & POLLIN) TakeSignals();
  }
  double now = Now();
  if (decoder_.Pending() && now >= esc_deadline_) {
    size_t before = keys_.size();
    decoder_.Expire(keys_);
    TakeNoticeKeys(before);
    esc_deadline_ = kForever;
  }
  DeliverEvents(now);
}

void HostPlatform::MaybeFlush() {
  if (Now() - last_flush_ >= kFlushInterval) Flush();
}

bool HostPlatform::KeyWaiting() {
  PollOnce(0);
  MaybeFlush();
  return !keys_.empty() || EndRequested();
}

bool HostPlatform::PeekKeyWord(KeyWord& key) {
  if (keys_.empty()) PollOnce(0);
  if (keys_.empty()) return EndKey(key);
  key = keys_.front();
  return true;
}

void HostPlatform::ConsumeKey() {
  if (!keys_.empty()) keys_.erase(keys_.begin());
}

bool HostPlatform::TakeWaitingChar(uint8_t ch) {
  PollOnce(0);
  auto key = std::find_if(keys_.begin(), keys_.end(), [ch](KeyWord k) { return KeyChar(k) == ch; });
  if (key == keys_.end()) return false;
  keys_.erase(key);
  return true;
}

void HostPlatform::Wait(double deadline) {
  if (!keys_.empty() || EndRequested()) {
    Flush();
    return;
  }
  WaitWithoutKeys(deadline);
}

void HostPlatform::WaitWithoutKeys(double deadline) {
  // Whatever the program drew shows before it blocks: a transfer waits here for seconds.
  Flush();
  double wake = std::min({deadline, esc_deadline_, NextTickWake()});
  for (EventSource* source : sources_) wake = std::min(wake, source->NextEventTime());
  PollOnce(wake == kForever ? kForever : wake - Now());
}

void HostPlatform::Flush() {
  if (renderer_ && !screen_lent_ && !suspended_) renderer_->Present(video_, video_.Mode() == 7);
  last_flush_ = Now();
}

void HostPlatform::Beep(int, int) {
  if (!sound_ || !renderer_) return;
  double now = Now();
  if (last_beep_ >= 0 && now - last_beep_ < kBellInterval) return;
  last_beep_ = now;
  renderer_->Bell();
}

bool HostPlatform::SecureRandom(uint8_t* bytes, size_t count) {
  while (count > 0) {
    ssize_t got = getrandom(bytes, count, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += got;
    count -= static_cast<size_t>(got);
  }
  return true;
}

std::string HostPlatform::GetEnv(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr && name == "COMSPEC") return HostShell();
  return value == nullptr ? std::string() : std::string(value);
}

std::vector<std::string> HostPlatform::EnvironmentStrings() {
  std::vector<std::string> strings;
  bool comspec = false;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    strings.emplace_back(*entry);
    comspec = comspec || strings.back().starts_with("COMSPEC=");
  }
  if (!comspec) strings.push_back("COMSPEC=" + HostShell());
  return strings;
}

int64_t HostPlatform::StackHighWater() {
  // The main stack's mapping grows as the stack does and never shrinks (VmStk, in kB).
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return -1;
  char line[256];
  long long kilobytes = -1;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::sscanf(line, "VmStk: %lld kB", &kilobytes) == 1) break;
  }
  std::fclose(status);
  return kilobytes < 0 ? -1 : kilobytes * 1024;
}

void HostPlatform::SuspendScreen() {
  if (!renderer_ || suspended_) return;
  renderer_->Suspend();
  suspended_ = true;
  // The terminal the shell gets shows the text above the cursor, as the screen had it.
  for (int row = 0; row < video_.CursorRow(); ++row) {
    std::string text = video_.RowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    std::fputs((Cp437ToUtf8(text) + "\n").c_str(), stdout);
  }
  std::fflush(stdout);
}

void HostPlatform::ResumeScreen() {
  if (!renderer_ || !suspended_) return;
  suspended_ = false;
  renderer_->Resume();
  Flush();
  TakeNewSize();
}

}  // namespace quillon::platform
