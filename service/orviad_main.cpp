// orviad: the stand-in Orvia service.
//
//   orviad --listen 127.0.0.1:PORT   serve calls over TCP (many at once)
//   orviad --stdio                   serve one call on standard input and output
//   --modem                          put a Hayes-style modem bank in front of each line, so a
//                                    program with a serial cable (tcp:) dials the service
//
// The database (--db, default orviad.db in the current directory) is built from the seed file
// (--seed, default orvia_world.seed beside the executable or in its installation's
// share/quillon) on first start.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "core/call_options.h"
#include "core/service.h"
#include "orviad_help.h"
#include "server/server.h"

namespace {

using quillon::orviad::CallOptions;

// The seed beside the program (a build tree), or else in the data directory of an
// installation: share/quillon beside the bin/ that holds the program.
std::string DefaultSeed() {
  constexpr const char* kSeed = "orvia_world.seed";
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return kSeed;
  std::string exe(path, static_cast<std::size_t>(length));
  std::size_t slash = exe.rfind('/');
  std::string directory = slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
  std::string beside = directory + "/" + kSeed;
  std::string installed = directory + "/../share/quillon/" + kSeed;
  return access(beside.c_str(), F_OK) != 0 && access(installed.c_str(), F_OK) == 0 ? installed
                                                                                   : beside;
}

bool ParseNumber(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0' && value >= 0;
}

int Fail(const std::string& message) {
  std::cerr << "orviad: " << message << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string listen;
  bool stdio = false;
  bool modem = false;
  std::string db = "orviad.db";
  std::string seed = DefaultSeed();
  CallOptions options;
  options.today.clear();  // the host's date at each call, unless --today says otherwise
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string text;
    double number = 0;
    if (arg == "--help") {
      std::cout << kHelpText;
      return 0;
    } else if (arg == "--version") {
      std::cout << "orviad 1.01\n";
      return 0;
    } else if (arg == "--stdio") {
      stdio = true;
    } else if (arg == "--modem") {
      modem = true;
    } else if (arg == "--listen" || arg == "--db" || arg == "--seed" || arg == "--today" ||
               arg == "--reject-once" || arg == "--reject-choice-once" || arg == "--notice" ||
               arg == "--drop-at") {
      if (!value(text)) return Fail(arg + " needs a value");
      if (arg == "--listen") listen = text;
      if (arg == "--db") db = text;
      if (arg == "--seed") seed = text;
      if (arg == "--today") options.today = text;
      if (arg == "--reject-once" || arg == "--reject-choice-once") {
        options.rejectOnce = text;
        options.rejectAsChoice = arg == "--reject-choice-once";
      }
      if (arg == "--notice") options.notice = text;
      if (arg == "--drop-at") options.dropAt = text;
    } else if (arg == "--speed" || arg == "--slow" || arg == "--idle") {
      if (!value(text) || !ParseNumber(text, number)) return Fail(arg + " needs a number");
      if (arg == "--speed") options.bytesPerSecond = number;
      if (arg == "--slow") options.answerDelay = number;
      if (arg == "--idle") options.idleTimeout = number;
    } else if (arg == "--noise") {
      if (!value(text)) return Fail("--noise needs a rate");
      std::size_t colon = text.find(':');
      double seedValue = 1;
      if (!ParseNumber(text.substr(0, colon), number) || number > 1 ||
          (colon != std::string::npos && !ParseNumber(text.substr(colon + 1), seedValue))) {
        return Fail("--noise needs a rate from 0 to 1, optionally followed by :SEED");
      }
      options.noiseRate = number;
      options.noiseSeed = static_cast<std::uint32_t>(seedValue);
    } else if (arg == "--prime-time") {
      options.primeTime = true;
    } else if (arg == "--mail-waiting") {
      options.mailWaiting = true;
    } else if (arg == "--listing-without-end") {
      options.listingWithoutEnd = true;
    } else {
      return Fail("unknown argument \"" + arg + "\"; see orviad --help");
    }
  }
  if (listen.empty() == !stdio) return Fail("give either --listen HOST:PORT or --stdio");

  std::signal(SIGPIPE, SIG_IGN);
  quillon::orviad::Service service(db, seed);
  if (!service.Ok()) return Fail(service.Error());
  quillon::orviad::Server server(service, options, modem);
  if (stdio) {
    server.AddLine(STDIN_FILENO, STDOUT_FILENO, false);
    while (server.Calls() > 0) server.Poll(1.0);
    return 0;
  }
  std::string error;
  if (!server.Listen(listen, error)) return Fail(error);
  std::cout << "orviad: listening on " << listen.substr(0, listen.rfind(':')) << ":"
            << server.Port() << std::endl;
  for (;;) server.Poll(1.0);
}
