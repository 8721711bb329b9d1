// XMODEM of the service against lrzsz: downloads received by "rx -c", uploads sent by "sx"
// and "sx -k", compared byte for byte. The call runs on the real clock here, as lrzsz does.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "core/database.h"
#include "core/service.h"
#include "server/server.h"
#include "service/call_driver.h"
#include "support/program_starter.h"
#include "support/temp_drive.h"

namespace quillon::orviad {
namespace {

using testing::CallDriver;
using testing::SeedPath;

constexpr double kTransferLimit = 30;  // seconds of real time for one transfer

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs an lrzsz program (in `dir`) on one end of a socket pair and the call on the other, until the
// program has ended and the call has printed `done`. `pending` is output of the call that the
// program must still get; `after` collects all output of the call from then on. Returns the
// program's exit status (-1 when it did not end in time).
int Pump(Call& call, double clockBase, const std::filesystem::path& dir,
         const std::vector<std::string>& argv, std::string pending, const std::string& done,
         std::string& after) {
  int sv[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) return -1;
  // lrzsz takes only names in its working directory.
  pid_t child = quillon::testing::StartProgram(argv, sv[1], dir.string());
  close(sv[1]);
  if (child < 0) {
    close(sv[0]);
    return -1;
  }
  fcntl(sv[0], F_SETFL, O_NONBLOCK);
  double start = MonotonicNow();
  auto now = [&] { return clockBase + MonotonicNow() - start; };
  int status = -1;
  bool exited = false;
  while (MonotonicNow() - start < kTransferLimit) {
    std::string fresh;
    call.TakeOutput(now(), fresh);
    pending += fresh;
    after += fresh;
    while (!pending.empty()) {
      ssize_t sent = send(sv[0], pending.data(), pending.size(), MSG_NOSIGNAL);
      if (sent <= 0) break;
      pending.erase(0, static_cast<std::size_t>(sent));
    }
    if (!exited && waitpid(child, &status, WNOHANG) == child) exited = true;
    if (exited && after.find(done) != std::string::npos) break;
    double wait = std::min(call.NextWakeTime() - now(), 0.05);
    pollfd fd{sv[0], POLLIN, 0};
    poll(&fd, 1, static_cast<int>(std::max(0.0, wait) * 1000) + 1);
    char buffer[4096];
    ssize_t got = read(sv[0], buffer, sizeof buffer);
    if (got > 0) call.Receive(std::string_view(buffer, static_cast<std::size_t>(got)), now());
    call.Advance(now());
  }
  close(sv[0]);
  if (!exited) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class XmodemLrzsz : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(line_.LogOn("HRQ93861,MOSSFERN,88", "P 88?")); }

  std::string Stored(const std::string& name) {
    Statement query = service_.db().Prepare("SELECT content FROM transfer_files WHERE name = ?");
    query.Bind(1, name);
    return query.Step() ? query.Blob(0) : std::string("<missing>");
  }

  // Downloads `name` with the protocol choice `protocol` into rx; returns what rx wrote.
  std::string Download(const std::string& name, const std::string& protocol) {
    EXPECT_TRUE(line_.Command("DOW " + name, "Protocol (Q to quit)?"));
    line_.Take();
    line_.Send(protocol + "\r");
    EXPECT_TRUE(line_.WaitFor("File is ready.\r\n"));
    std::string announced = line_.output();
    std::string pending = line_.Take();
    pending.erase(0, pending.find("File is ready.\r\n") + 16);
    announce_ = announced;
    std::string after;
    EXPECT_EQ(Pump(line_.call(), line_.now(), dir_,
                   {"/usr/bin/rx", "-c", "-b", "-q", "received.bin"}, pending, "P 88?", after),
              0);
    EXPECT_NE(after.find("Transfer complete."), std::string::npos) << after;
    return ReadFile(dir_ / "received.bin");
  }

  void Upload(const std::string& name, const std::string& content, bool oneK) {
    std::filesystem::path source = dir_ / "upload.bin";
    std::ofstream(source, std::ios::binary) << content;
    EXPECT_TRUE(line_.Command("UPL " + name, "C"));
    std::string pending = line_.Take();
    pending.erase(0, pending.find("READY FOR INPUT\r\n") + 17);
    std::vector<std::string> argv = {"/usr/bin/sx", "-b", "-q"};
    if (oneK) argv.push_back("-k");
    argv.push_back("upload.bin");
    std::string after;
    EXPECT_EQ(Pump(line_.call(), line_.now(), dir_, argv, pending, "P 88?", after), 0);
    EXPECT_NE(after.find(name + " received"), std::string::npos) << after;
  }

  Service service_{":memory:", SeedPath()};
  CallDriver line_{service_};
  quillon::testing::TempDirectory temp_{"orviad-xmodem"};
  const std::filesystem::path dir_ = temp_.Path();
  std::string announce_;
};

TEST_F(XmodemLrzsz, DownloadsAreByteIdentical) {
  struct Case {
    const char* name;
    const char* protocol;
    const char* count;
    std::size_t block;
  };
  for (Case c : {Case{"DEMO1K.BIN", "1", "80 XMODEM Blocks", 128},
                 Case{"DEMO1K.BIN", "2", "10 XMODEM Blocks", 1024},
                 Case{"ODDSIZE.BIN", "2", "3 XMODEM Blocks", 1024}}) {
    std::string stored = Stored(c.name);
    std::string received = Download(c.name, c.protocol);
    EXPECT_NE(announce_.find(std::string("\r\n") + c.count), std::string::npos) << announce_;
    ASSERT_EQ(received.size() % c.block, 0u) << c.name << " " << c.protocol;
    ASSERT_GE(received.size(), stored.size());
    EXPECT_EQ(received.substr(0, stored.size()), stored) << c.name << " " << c.protocol;
    EXPECT_EQ(received.substr(stored.size()), std::string(received.size() - stored.size(), '\x1A'));
    std::filesystem::remove(dir_ / "received.bin");
    line_.Take();
  }
}

TEST_F(XmodemLrzsz, UploadsAreStoredByteForByte) {
  std::mt19937 random(42);
  std::string content(5 * 1024, '\0');
  for (char& c : content) c = static_cast<char>(random());
  // The protocol bytes and XON/XOFF must pass through the data untouched.
  content.replace(100, 6, "\x01\x04\x06\x11\x13\x18");
  Upload("SEND128.BIN", content, false);
  EXPECT_EQ(Stored("SEND128.BIN"), content);
  line_.Take();
  Upload("SEND1K.BIN", content, true);
  EXPECT_EQ(Stored("SEND1K.BIN"), content);
  line_.Take();
  std::string odd = content.substr(0, 3001);
  Upload("ODD.BIN", odd, true);
  std::string stored = Stored("ODD.BIN");
  ASSERT_GE(stored.size(), odd.size());
  EXPECT_EQ(stored.substr(0, odd.size()), odd);
  EXPECT_EQ(stored.substr(odd.size()), std::string(stored.size() - odd.size(), '\x1A'));
}

}  // namespace
}  // namespace quillon::orviad
