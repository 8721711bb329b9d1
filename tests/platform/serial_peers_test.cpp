// The serial backends and the modem's far ends against real peers on this machine: a TCP
// listener on 127.0.0.1, a telnet server that negotiates, a pseudo-terminal pair, a local
// program. Every wait is bounded.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/serial_bus.h"
#include "platform/serial_test_support.h"

namespace quillon::platform {
namespace {

using testing::Listener;
using testing::LivePlatform;
using testing::ReadFrom;
using testing::SerialFixture;
using testing::Terminal;
using testing::WriteTo;

// Polls about every 0.01 seconds of real time, 500 times at most, so the wait ends within about
// five seconds. The final check means a change during the last wait still counts.
bool CarrierWithin(Terminal& terminal, bool wanted) {
  for (int i = 0; i < 500 && terminal.Carrier() != wanted; ++i) terminal.WaitSeconds(0.01);
  return terminal.Carrier() == wanted;
}

// Each test runs on the live clock with its own environment map, so the serial backends meet real
// sockets, pseudo-terminals and processes.
class PeersTest : public ::testing::Test {
 protected:
  // The temporary stream writes the file and closes it at the end of the statement, so the file is
  // complete before any dial reads it. QUILLON_PHONEBOOK is then pointed at it through the
  // platform's environment.
  std::string WritePhonebook(const std::string& text) {
    std::string path = ::testing::TempDir() + "quillon_phonebook.txt";
    std::ofstream(path) << text;
    fixture.platform.env["QUILLON_PHONEBOOK"] = path;
    return path;
  }

  SerialFixture<LivePlatform> fixture;
};

TEST_F(PeersTest, TcpCableConnectsOnDtrAndCarriesEveryByte) {
  Listener listener;
  // The setting must be in place before the Terminal is built, because raising DTR in its
  // constructor is what opens the connection.
  fixture.platform.env["QUILLON_COM2"] = "tcp:127.0.0.1:" + listener.Port();
  Terminal terminal(2);  // raises DTR
  ASSERT_TRUE(listener.Accept());
  ASSERT_TRUE(CarrierWithin(terminal, true));
  std::string all_bytes;
  // Sends all 256 byte values, 0xFF and the control bytes included, to show that nothing is
  // escaped or dropped in either direction.
  for (int b = 0; b < 256; ++b) all_bytes += static_cast<char>(b);
  terminal.Type(all_bytes);
  EXPECT_EQ(ReadFrom(listener.Peer(), 256), all_bytes);
  WriteTo(listener.Peer(), all_bytes);
  EXPECT_TRUE(terminal.WaitFor(all_bytes));
  terminal.SetDtr(false);
  EXPECT_FALSE(terminal.Carrier());
  // ReadFrom returns an empty string once read reports end of file, that is, when the program has
  // closed its side.
  EXPECT_EQ(ReadFrom(listener.Peer(), 1), "");  // the peer sees the connection close
}

TEST_F(PeersTest, TcpCableRefusedIsReportedOnceWithoutCarrier) {
  Listener listener;
  // Stopping the listener keeps a port number that is known but now refuses connections.
  listener.Stop();
  fixture.platform.env["QUILLON_COM1"] = "tcp:127.0.0.1:" + listener.Port();
  Terminal terminal(1);
  terminal.WaitSeconds(0.2);
  std::string text;
  ASSERT_TRUE(TakeSerialNotice(text));
  EXPECT_NE(text.find("COM1: cannot connect to 127.0.0.1:" + listener.Port()), std::string::npos)
      << text;
  EXPECT_FALSE(terminal.Carrier());
  // Dropping and raising DTR tries the connection again; the check at the end shows that the
  // failure is not reported a second time.
  terminal.SetDtr(false);
  terminal.SetDtr(true);
  terminal.WaitSeconds(0.2);
  EXPECT_FALSE(TakeSerialNotice(text));
}

TEST_F(PeersTest, DeviceOnAPseudoTerminal) {
  int master = -1, slave = -1;
  char name[256];
  // The slave's path becomes the COM1 device, and the test plays the device through the master.
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  fixture.platform.env["QUILLON_COM1"] = name;
  Terminal terminal(1, 9600);
  close(slave);
  EXPECT_TRUE(terminal.Carrier());
  // XON, XOFF and 0xFF pass untouched both ways.
  std::string bytes = "ping\x11\x13\xff\r\n";
  WriteTo(master, bytes);
  EXPECT_TRUE(terminal.WaitFor(bytes));
  terminal.Type(bytes);
  terminal.WaitSeconds(0.05);
  // The short wait lets the typed bytes go out, and ReadFrom runs the program's poll points while
  // it reads.
  EXPECT_EQ(ReadFrom(master, bytes.size()), bytes);
  // The device vanishing mid-call is a lost carrier.
  close(master);
  EXPECT_TRUE(CarrierWithin(terminal, false));
}

TEST_F(PeersTest, ModemDialsTcpFromThePhonebookAndNoCarrierOnAClosedPort) {
  Listener listener, closed;
  closed.Stop();
  // 7001 points at a stopped listener, so it can only give NO CARRIER; 7000 reaches the live one.
  WritePhonebook("7000 127.0.0.1:" + listener.Port() + "\n7001 127.0.0.1:" + closed.Port() + "\n");
  Terminal terminal;
  terminal.Type("ATDT7001\r");
  EXPECT_TRUE(terminal.WaitFor("\r\nNO CARRIER\r\n"));
  terminal.Type("ATDT7000\r");
  ASSERT_TRUE(listener.Accept());
  ASSERT_TRUE(terminal.WaitFor("CONNECT 2400\r\n"));
  EXPECT_TRUE(terminal.Carrier());
  terminal.received.clear();
  // A plain host:port entry is a raw TCP line, so 0xFF passes as one byte, unlike on the telnet
  // path below.
  terminal.Type("raw\xff");
  terminal.WaitSeconds(0.1);
  EXPECT_EQ(ReadFrom(listener.Peer(), 4), "raw\xff");
  WriteTo(listener.Peer(), "back\xff");
  EXPECT_TRUE(terminal.WaitFor("back\xff"));
  // Closing the peer's end of the call must come back to the terminal as NO CARRIER and a dropped
  // carrier.
  close(listener.Peer());
  EXPECT_TRUE(terminal.WaitFor("\r\nNO CARRIER\r\n"));
  EXPECT_FALSE(terminal.Carrier());
}

TEST_F(PeersTest, HostAndPortIsDialledByTelnetInBinaryMode) {
  const std::string iac = "\xff";
  // Builds a three-byte telnet command: the 0xFF prefix, a verb and an option.
  auto command = [&iac](uint8_t verb, uint8_t option) {
    return iac + static_cast<char>(verb) + static_cast<char>(option);
  };
  Listener listener;
  Terminal terminal;
  terminal.Type("ATDT127.0.0.1:" + listener.Port() + "\r");
  ASSERT_TRUE(listener.Accept());
  ASSERT_TRUE(terminal.WaitFor("CONNECT 2400\r\n"));
  terminal.received.clear();
  int peer = listener.Peer();
  // The modem offers binary and suppress-go-ahead both ways.
  EXPECT_EQ(ReadFrom(peer, 12),
            command(251, 0) + command(253, 0) + command(251, 3) + command(253, 3));
  // The server accepts, asks for the terminal type (refused), and sends data with a doubled
  // 0xFF, a no-operation and a subnegotiation among it.
  WriteTo(peer, command(253, 0) + command(251, 0) + command(253, 24) + "a" + iac + iac + "b" + iac +
                    "\xf1" + "c" + iac + "\xfa\x18\x01" + iac + "\xf0" + "d");
  // The program is waited on until the last data byte has come, so every byte before it has been
  // handled too.
  ASSERT_TRUE(terminal.WaitFor("d"));
  // Only data remains: the doubled 0xFF comes through as one byte, and the no-operation and the
  // subnegotiation are removed.
  EXPECT_EQ(terminal.received,
            "a\xff"
            "bcd");
  // The refusal of the terminal-type request comes back as one three-byte command.
  EXPECT_EQ(ReadFrom(peer, 3), command(252, 24));
  terminal.Type("x\xffy\r");
  terminal.WaitSeconds(0.1);
  // A 0xFF typed by the program goes out doubled, so four typed bytes arrive as five.
  EXPECT_EQ(ReadFrom(peer, 5), "x" + iac + iac + "y\r");
}

TEST_F(PeersTest, ExecRunsTheCommandAsTheLine) {
  // The comment after '#' is stripped, leaving cat as the command, which echoes back whatever the
  // line sends it.
  WritePhonebook("8000 exec:cat   # an echo line\n");
  Terminal terminal;
  terminal.Type("ATDT8000\r");
  ASSERT_TRUE(terminal.WaitFor("CONNECT 2400\r\n"));
  terminal.received.clear();
  // The 0xFF passes the pipe unchanged; only telnet lines double it.
  terminal.Type("echo \xff me\r");
  EXPECT_TRUE(terminal.WaitFor("echo \xff me\r"));
  terminal.SetDtr(false);
  EXPECT_FALSE(terminal.Carrier());
}

TEST_F(PeersTest, DemoNumberRunsTheServiceBesideTheProgram) {
  char self[4096];
  // readlink does not end the name with a null, so the length it returns builds the string, and
  // one byte of the buffer is left spare.
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  std::string exe(self, static_cast<size_t>(n));
  // The demo service is looked for in the directory of the running test program.
  std::string service = exe.substr(0, exe.rfind('/') + 1) + "orviad";
  // Skips rather than overwrite a real service that is already in place.
  if (access(service.c_str(), F_OK) == 0) GTEST_SKIP() << "a real " << service << " is there";
  Terminal terminal;
  terminal.Type("ATDT5551212\r");
  // With no service beside the program, the demo number gives NO CARRIER.
  ASSERT_TRUE(terminal.WaitFor("\r\nNO CARRIER\r\n"));
  terminal.received.clear();

  // A stand-in that greets with its arguments and then echoes.
  std::ofstream(service) << "#!/bin/sh\nprintf 'demo %s\\r\\n' \"$1\"\nexec cat\n";
  chmod(service.c_str(), 0755);
  terminal.Type("ATDT5551212\r");
  // The expected greeting shows that the modem started the service with --stdio as its first
  // argument and joined its output to the line.
  bool greeted = terminal.WaitFor("CONNECT 2400\r\ndemo --stdio\r\n");
  // The script is removed before the result is checked, so it never outlives the test.
  unlink(service.c_str());
  EXPECT_TRUE(greeted) << terminal.received;
}

}  // namespace
}  // namespace quillon::platform
