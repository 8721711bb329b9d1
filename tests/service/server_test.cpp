// The TCP listener: several calls at once on 127.0.0.1, each logging on, moving and logging
// off; and the stand-alone program's start-up.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "core/database.h"
#include "core/service.h"
#include "server/server.h"
#include "service/call_driver.h"

namespace quillon::orviad {
namespace {

using testing::SeedPath;

struct Step {
  const char* awaited;
  const char* send;
};

constexpr std::array<Step, 5> kScript = {{
    {"", "HHH"},
    {"U#", "HRQ93861,MOSSFERN,420\r"},
    {"P 420?", "M615\r"},
    {"P 615?", "BYE\r"},
    {"OFF", ""},
}};

// A caller at the other end of a line that works through kScript: each step waits for its
// text and then sends its line.
struct Caller {
  int in = -1;
  int out = -1;
  std::string received;
  std::size_t step = 0;
  std::size_t seenUpTo = 0;
  bool closed = false;

  // Reads what has arrived (the descriptor is non-blocking) and sends the next line when due.
  void Serve() {
    if (closed) return;
    char buffer[4096];
    ssize_t got = read(in, buffer, sizeof buffer);
    if (got == 0) closed = true;
    if (got > 0) received.append(buffer, static_cast<std::size_t>(got));
    if (step >= kScript.size()) return;
    std::size_t at = received.find(kScript[step].awaited, seenUpTo);
    if (at == std::string::npos) return;
    seenUpTo = at + std::string(kScript[step].awaited).size();
    std::string send = kScript[step].send;
    // Nothing is written after the last step: the line may be closed by then.
    if (!send.empty()) {
      EXPECT_EQ(write(out, send.data(), send.size()), static_cast<ssize_t>(send.size()));
    }
    ++step;
  }

  void ExpectCompleted() const {
    EXPECT_TRUE(closed);
    EXPECT_EQ(step, kScript.size()) << received;
    EXPECT_NE(received.find("Welcome to the PC Programmers GuildHouse"), std::string::npos);
  }
};

TEST(Server, ServesSeveralCallsAtOnce) {
  Service service(":memory:", SeedPath());
  ASSERT_TRUE(service.Ok()) << service.Error();
  Server server(service, CallOptions{});
  std::string error;
  ASSERT_FALSE(server.Listen("localhost:x", error));
  EXPECT_FALSE(error.empty());
  ASSERT_TRUE(server.Listen("127.0.0.1:0", error)) << error;
  ASSERT_NE(server.Port(), 0);

  std::array<Caller, 3> callers;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(server.Port()));
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  for (Caller& caller : callers) {
    caller.in = caller.out = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(connect(caller.in, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    fcntl(caller.in, F_SETFL, O_NONBLOCK);
  }
  double start = MonotonicNow();
  std::size_t maxCalls = 0;
  auto allClosed = [&] {
    for (const Caller& caller : callers) {
      if (!caller.closed) return false;
    }
    return true;
  };
  while (!allClosed() && MonotonicNow() - start < 20) {
    server.Poll(0.02);
    maxCalls = std::max(maxCalls, server.Calls());
    for (Caller& caller : callers) caller.Serve();
  }
  EXPECT_EQ(maxCalls, callers.size());
  EXPECT_EQ(server.Calls(), 0u);
  for (Caller& caller : callers) {
    caller.ExpectCompleted();
    close(caller.in);
  }
}

TEST(Server, ACallerThatHangsUpEndsItsCall) {
  Service service(":memory:", SeedPath());
  Server server(service, CallOptions{});
  std::string error;
  ASSERT_TRUE(server.Listen("127.0.0.1:0", error)) << error;
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(server.Port()));
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  for (int i = 0; i < 50 && server.Calls() == 0; ++i) server.Poll(0.02);
  ASSERT_EQ(server.Calls(), 1u);
  close(fd);
  for (int i = 0; i < 50 && server.Calls() == 1; ++i) server.Poll(0.02);
  EXPECT_EQ(server.Calls(), 0u);
}

// A connected, non-blocking socket to the server.
int Dial(const Server& server) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(server.Port()));
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, O_NONBLOCK);
  return fd;
}

// A caller on a line with small buffers, so that what it leaves unread soon backs up into the
// server, logged on and at the service's prompt. -1 when the log-on failed.
int LoggedOnLine(Server& server) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return -1;
  int small = 4096;
  setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  setsockopt(ends[1], SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  fcntl(ends[0], F_SETFL, O_NONBLOCK);
  fcntl(ends[1], F_SETFL, O_NONBLOCK);
  server.AddLine(ends[0], ends[0], true);
  int fd = ends[1];
  std::string received;
  auto serveFor = [&](const char* text) {
    for (int i = 0; i < 200 && received.find(text) == std::string::npos; ++i) {
      server.Poll(0.02);
      char buffer[4096];
      ssize_t got = read(fd, buffer, sizeof buffer);
      if (got > 0) received.append(buffer, static_cast<std::size_t>(got));
    }
    return received.find(text) != std::string::npos;
  };
  const std::string logOn = "HRQ93861,MOSSFERN\r";
  if (write(fd, "HHH", 3) != 3 || !serveFor("U#") ||
      write(fd, logOn.data(), logOn.size()) != static_cast<ssize_t>(logOn.size()) ||
      !serveFor("P 1?")) {
    close(fd);
    return -1;
  }
  return fd;
}

// True once the caller finds the line closed, after reading what reached it.
bool FindsLineClosed(int fd) {
  char buffer[4096];
  ssize_t got = 1;
  for (int i = 0; i < 1000 && got != 0; ++i) got = read(fd, buffer, sizeof buffer);
  return got == 0;
}

// About 300 bytes of answer for every five sent.
const std::string kHelp = "HELP\r";

TEST(Server, ACallerThatSendsWithoutReadingIsDropped) {
  Service service(":memory:", SeedPath());
  Server server(service, CallOptions{}, false, 64 * 1024);
  int fd = LoggedOnLine(server);
  ASSERT_GE(fd, 0);

  // From now on the caller only sends.
  int sent = 0;
  for (; sent < 2000 && server.Calls() == 1; ++sent) {
    ASSERT_EQ(write(fd, kHelp.data(), kHelp.size()), static_cast<ssize_t>(kHelp.size()));
    server.Poll(0);
  }
  EXPECT_EQ(server.Calls(), 0u);
  EXPECT_LT(sent, 1000);
  EXPECT_TRUE(FindsLineClosed(fd));
  close(fd);
}

// Many callers that never read, each below its own bound, together hold no more than the
// server's bound: the one holding most goes first, and a caller that reads is served on.
TEST(Server, CallersThatNeverReadAreBoundedAllTogether) {
  constexpr std::size_t kTotal = 48 * 1024;
  Service service(":memory:", SeedPath());
  Server server(service, CallOptions{}, false, kMaxQueuedOutput, kTotal);
  std::vector<int> silent;
  for (int i = 0; i < 4; ++i) {
    silent.push_back(LoggedOnLine(server));
    ASSERT_GE(silent.back(), 0);
  }
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  fcntl(ends[0], F_SETFL, O_NONBLOCK);
  fcntl(ends[1], F_SETFL, O_NONBLOCK);
  server.AddLine(ends[0], ends[0], true);
  Caller reader;
  reader.in = reader.out = ends[1];

  // The silent callers send in turns of different lengths, so that their backlogs differ.
  std::vector<bool> dropped(silent.size(), false);
  std::vector<std::size_t> dropOrder;
  for (int turn = 0; turn < 4000 && dropOrder.size() < silent.size(); ++turn) {
    for (std::size_t i = 0; i < silent.size(); ++i) {
      if (dropped[i] || turn % static_cast<int>(i + 1) != 0) continue;
      if (send(silent[i], kHelp.data(), kHelp.size(), MSG_NOSIGNAL) < 0 && errno == EPIPE) {
        dropped[i] = true;  // the server has closed its end
        dropOrder.push_back(i);
      }
    }
    server.Poll(0);
    reader.Serve();
    ASSERT_LE(server.QueuedOutput(), kTotal);
  }
  for (int i = 0; i < 500 && !reader.closed; ++i) {
    server.Poll(0.01);
    reader.Serve();
  }
  ASSERT_EQ(dropOrder.size(), silent.size());
  EXPECT_EQ(dropOrder.front(), 0u);  // the one that sent most
  reader.ExpectCompleted();
  for (int fd : silent) {
    EXPECT_TRUE(FindsLineClosed(fd));
    close(fd);
  }
  close(reader.in);
}

// At the open-file limit the server rests instead of waking for the connection it cannot
// take, and takes it once a descriptor is free.
TEST(Server, AtTheOpenFileLimitTheServerWaitsForAFreeDescriptor) {
  Service service(":memory:", SeedPath());
  Server server(service, CallOptions{});
  std::string error;
  ASSERT_TRUE(server.Listen("127.0.0.1:0", error)) << error;
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  low.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 256);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> fillers;
  for (int fd = open("/dev/null", O_RDONLY); fd >= 0; fd = open("/dev/null", O_RDONLY)) {
    fillers.push_back(fd);
  }
  ASSERT_GE(fillers.size(), 4u);
  close(fillers.back());  // room for the caller's socket, none for the server's
  fillers.pop_back();
  int caller = Dial(server);
  EXPECT_GE(caller, 0);

  int polls = 0;
  for (double end = MonotonicNow() + 0.5; MonotonicNow() < end; ++polls) server.Poll(0.1);
  EXPECT_LT(polls, 50);  // each poll rested until its time was up
  EXPECT_EQ(server.Calls(), 0u);

  // One free for the call, and two more: the sanitizers check memory through a pipe.
  for (int i = 0; i < 3; ++i) {
    close(fillers.back());
    fillers.pop_back();
  }
  for (int i = 0; i < 100 && server.Calls() == 0; ++i) server.Poll(0.05);
  EXPECT_EQ(server.Calls(), 1u);

  for (int fd : fillers) close(fd);
  setrlimit(RLIMIT_NOFILE, &saved);
  close(caller);
}

TEST(OrviadProgram, BuildsItsDatabaseFromTheSeedAndServesStandardInput) {
  std::string db = ::testing::TempDir() + "orviad_program_" + std::to_string(getpid()) + ".db";
  std::remove(db.c_str());
  int toService[2];
  int fromService[2];
  ASSERT_EQ(pipe(toService), 0);
  ASSERT_EQ(pipe(fromService), 0);
  pid_t child = fork();
  if (child == 0) {
    dup2(toService[0], 0);
    dup2(fromService[1], 1);
    close(toService[1]);
    close(fromService[0]);
    execl(QUILLON_BINARY_DIR "/orviad", "orviad", "--stdio", "--db", db.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(toService[0]);
  close(fromService[1]);
  fcntl(fromService[0], F_SETFL, O_NONBLOCK);
  Caller caller;
  caller.in = fromService[0];
  caller.out = toService[1];
  double start = MonotonicNow();
  while (!caller.closed && MonotonicNow() - start < 20) {
    pollfd ready{caller.in, POLLIN, 0};
    poll(&ready, 1, 50);
    caller.Serve();
  }
  close(toService[1]);
  close(fromService[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  caller.ExpectCompleted();
  Database stored(db);
  EXPECT_TRUE(stored.Prepare("SELECT 1 FROM guildhouses WHERE page = '420'").Step());
  std::remove(db.c_str());
}

}  // namespace
}  // namespace quillon::orviad
