/*
 * Turns a dialled number into a FarEnd by trying each source in turn and stopping at the first
 * that answers. Phonebook text is read line by line: WithoutComment and Trim clean each line, its
 * first blank-free word is normalised and compared with the normalised number, and the rest goes
 * through ParseFarEnd into a DialTarget. Reach turns any DialTarget into a spawned shell command
 * or a TCP connection, and reports a null result as NoCarrier.
 */
#include "platform/modem_dial.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/modem_stream_far_end.h"
#include "platform/serial_stream.h"

namespace quillon::platform {
namespace {

// Empty until SetInProcessDialer installs one, and Dial tests it before calling, so an unset
// dialler is skipped.
InProcessDialer in_process_dialer;

constexpr char kDemoNumber[] = "5551212";

bool Blank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string Trim(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && Blank(text[begin])) ++begin;
  while (end > begin && Blank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// Drops blanks, dashes and parentheses, so "(01) 23-45" becomes "012345"; letters, ':' and '.'
// stay, so host names survive.
std::string NormalNumber(const std::string& number) {
  std::string out;
  for (char c : number) {
    if (!Blank(c) && c != '-' && c != '(' && c != ')') out += c;
  }
  return out;
}

// The line without its comment.
std::string WithoutComment(const std::string& line) {
  for (size_t i = 0; i < line.size(); ++i) {
    // A '#' counts only at the start or after a blank, so "h:80#x" is kept whole while "h:80 #x"
    // loses " #x".
    if (line[i] == '#' && (i == 0 || Blank(line[i - 1]))) return line.substr(0, i);
  }
  return line;
}

// orviad beside the running program, when it is there.
bool FindDemoService(std::string& path) {
  char self[4096];
  // readlink does not terminate its result, hence the room kept for it and the explicit length
  // used to build exe.
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return false;
  std::string exe(self, static_cast<size_t>(n));
  size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return false;
  path = exe.substr(0, slash + 1) + "orviad";
  return access(path.c_str(), X_OK) == 0;
}

std::unique_ptr<FarEnd> Reach(const DialTarget& target, DialFailure& failure) {
  std::string error;
  std::unique_ptr<FarEnd> far;
  if (target.kind == DialTarget::Kind::Exec) {
    far = SpawnFarEnd({"/bin/sh", "-c", target.command}, error);
  } else {
    far = ConnectFarEnd(target.host, target.port, target.kind == DialTarget::Kind::Telnet, error);
  }
  if (!far) failure = DialFailure::NoCarrier;
  return far;
}

}  // namespace

void SetInProcessDialer(InProcessDialer dialer) {
  in_process_dialer = std::move(dialer);
}

bool ParseFarEnd(const std::string& text, DialTarget& target) {
  std::string rest = Trim(text);
  // rfind with position 0 matches only at the start, making it a prefix test.
  if (rest.rfind("exec:", 0) == 0) {
    target.kind = DialTarget::Kind::Exec;
    target.command = Trim(rest.substr(5));
    return !target.command.empty();
  }
  target.kind = DialTarget::Kind::Tcp;
  if (rest.rfind("telnet:", 0) == 0) {
    target.kind = DialTarget::Kind::Telnet;
    rest = rest.substr(7);
  }
  return SplitHostPort(rest, target.host, target.port);
}

bool LookUpNumber(const std::string& phonebook, const std::string& number, DialTarget& target) {
  std::string wanted = NormalNumber(number);
  std::istringstream lines(phonebook);
  std::string line;
  while (std::getline(lines, line)) {
    line = Trim(WithoutComment(line));
    size_t blank = 0;
    while (blank < line.size() && !Blank(line[blank])) ++blank;
    if (blank == 0 || NormalNumber(line.substr(0, blank)) != wanted) continue;
    // A matching line whose far end does not parse does not end the search; a later line with the
    // same number may still match.
    if (ParseFarEnd(line.substr(blank), target)) return true;
  }
  return false;
}

std::unique_ptr<FarEnd> Dial(const std::string& number, double now, DialFailure& failure) {
  failure = DialFailure::None;
  if (in_process_dialer) {
    // A null from the in-process dialler means it does not answer this number, and the search goes
    // on.
    if (std::unique_ptr<FarEnd> far = in_process_dialer(number, now)) return far;
  }
  std::string phonebook_name = Current().GetEnv("QUILLON_PHONEBOOK");
  if (!phonebook_name.empty()) {
    std::ifstream file(phonebook_name, std::ios::binary);
    if (!file) {
      // The phonebook is the modem's line to the world: without it there is no dial tone.
      failure = DialFailure::NoDialtone;
      return nullptr;
    }
    std::stringstream text;
    text << file.rdbuf();
    DialTarget target;
    // A readable phonebook without the number falls through to the demo number and the HOST:PORT
    // form.
    if (LookUpNumber(text.str(), number, target)) return Reach(target, failure);
  }
  std::string demo, error;
  std::unique_ptr<FarEnd> far;
  DialTarget target;
  target.kind = DialTarget::Kind::Telnet;
  if (NormalNumber(number) == kDemoNumber) {
    if (FindDemoService(demo)) far = SpawnFarEnd({demo, "--stdio"}, error);
  } else if (SplitHostPort(Trim(number), target.host, target.port)) {
    return Reach(target, failure);
  }
  if (!far) failure = DialFailure::NoCarrier;
  return far;
}

}  // namespace quillon::platform
