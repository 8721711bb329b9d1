// The TCP listener: several calls at once on 127.0.0.1, each logging on, moving and logging
// off; and the stand-alone program's start-up.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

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
    EXPECT_EQ(write(out, send.data(), send.size()), static_cast<ssize_t>(send.size()));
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
