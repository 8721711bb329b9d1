/*
 * Models the PC's serial ports and interrupt controller with one Bus held for the current
 * platform; when Current() is another platform, the next access drops the old bus and builds a
 * fresh one. PortIn and PortOut decode the port address to the PIC mask or to one of four UARTs,
 * wiring a UART on first touch to a backend chosen from QUILLON_COMn. Each UART gets a callback
 * that raises its line's vector, which runs the program's handler only while the PIC mask leaves
 * that IRQ open. Problems found while choosing backends, and notices from the backends themselves,
 * are queued and handed out one at a time.
 */
#include "platform/serial_bus.h"

#include <array>
#include <map>
#include <memory>

#include "platform/modem_hayes.h"
#include "platform/platform.h"
#include "platform/serial_device.h"
#include "platform/serial_stream.h"
#include "platform/serial_tcp.h"
#include "platform/serial_uart.h"

namespace quillon::platform {
namespace {

constexpr std::array<uint16_t, 4> kBases = {0x3F8, 0x2F8, 0x3E8, 0x2E8};
// COM1 and COM3 share IRQ4 (vector 0x0C), COM2 and COM4 share IRQ3 (vector 0x0B).
constexpr std::array<uint8_t, 4> kVectors = {0x0C, 0x0B, 0x0C, 0x0B};
constexpr uint16_t kPicCommand = 0x20;
constexpr uint16_t kPicMask = 0x21;
// IRQ 3, 4, 5 and 7 masked, as DOS leaves the controller before a program takes a line.
constexpr uint8_t kInitialPicMask = 0xB8;

struct Bus {
  Platform* platform = nullptr;
  std::array<std::unique_ptr<Uart>, 4> uarts;
  std::array<bool, 4> wired{};
  uint8_t pic_mask = kInitialPicMask;
  std::map<uint8_t, InterruptHandler> vectors;
  std::vector<std::string> notices;
};

std::unique_ptr<Bus> bus;

void Unwire(Bus& b) {
  // Sources are removed only from a platform that is still the current one.
  if (b.platform == &Current()) {
    for (auto& u : b.uarts) {
      if (u) b.platform->RemoveSource(u.get());
    }
  }
}

Bus& TheBus() {
  if (!bus || bus->platform != &Current()) {
    if (bus) Unwire(*bus);
    bus = std::make_unique<Bus>();
    bus->platform = &Current();
  }
  return *bus;
}

void Raise(uint8_t vector) {
  Bus& b = TheBus();
  // Vectors 08h to 0Fh are IRQ 0 to 7, so 0x0C tests mask bit 4 and 0x0B bit 3; the initial mask
  // 0xB8 has both set until the program clears them.
  if (b.pic_mask & (1u << (vector - 8))) return;
  auto it = b.vectors.find(vector);
  if (it == b.vectors.end() || !it->second) return;
  // Copied so a handler that replaces its own vector does not destroy itself while it runs.
  InterruptHandler handler = it->second;
  handler();
}

std::unique_ptr<SerialBackend> MakeBackend(int index, const std::string& setting,
                                           std::string& problem) {
  std::string name = "QUILLON_COM" + std::to_string(index + 1);
  // An empty setting means the built-in modem on COM1 and no UART on COM2 to COM4.
  if (setting == "none" || (setting.empty() && index != 0)) return nullptr;
  if (setting == "modem" || setting.empty()) return std::make_unique<HayesModem>();
  if (setting.rfind("tcp:", 0) == 0) {
    std::string host, port;
    if (SplitHostPort(setting.substr(4), host, port)) return MakeTcpCable(host, port);
    problem = name + "=" + setting + ": expected tcp:HOST:PORT";
    return nullptr;
  }
  // setting cannot be empty here, since the empty case returned above.
  if (setting.front() == '/') return OpenSerialDevice(setting);
  problem = name + "=" + setting + ": expected modem, tcp:HOST:PORT, a device path or none";
  return nullptr;
}

void Wire(Bus& b, int index, std::unique_ptr<SerialBackend> backend) {
  // Marked wired even with no backend, so a port set to none or given a bad setting is not looked
  // up again and its problem is reported once.
  b.wired[index] = true;
  if (b.uarts[index]) b.platform->RemoveSource(b.uarts[index].get());
  b.uarts[index].reset();
  if (!backend) return;
  uint8_t vector = kVectors[index];
  b.uarts[index] = std::make_unique<Uart>(std::move(backend), [vector] { Raise(vector); });
  b.platform->AddSource(b.uarts[index].get());
}

// The UART at the index, wired on first use; null when none answers there.
Uart* UartAt(int index) {
  Bus& b = TheBus();
  if (!b.wired[index]) {
    std::string problem;
    std::string setting = b.platform->GetEnv("QUILLON_COM" + std::to_string(index + 1));
    std::unique_ptr<SerialBackend> backend = MakeBackend(index, setting, problem);
    if (!problem.empty()) b.notices.push_back(problem);
    Wire(b, index, std::move(backend));
  }
  return b.uarts[index].get();
}

}  // namespace

uint8_t PortIn(uint16_t port) {
  if (port == kPicMask) return TheBus().pic_mask;
  for (int i = 0; i < 4; ++i) {
    if (port >= kBases[i] && port < kBases[i] + 8) {
      // Read and Write get the register offset 0 to 7 from the base.
      if (Uart* u = UartAt(i)) return u->Read(port - kBases[i]);
      // Nothing answers: the bus floats high, but a port without a UART has no carrier.
      return port - kBases[i] == uart::kModemStatus ? 0x00 : 0xFF;
    }
  }
  return 0xFF;
}

void PortOut(uint16_t port, uint8_t value) {
  if (port == kPicMask) {
    TheBus().pic_mask = value;
    return;
  }
  if (port == kPicCommand || port == 0xA0) return;  // end of interrupt: nothing is in service
  for (int i = 0; i < 4; ++i) {
    if (port >= kBases[i] && port < kBases[i] + 8) {
      if (Uart* u = UartAt(i)) u->Write(port - kBases[i], value);
      return;
    }
  }
}

InterruptHandler GetInterruptVector(uint8_t vector) {
  Bus& b = TheBus();
  auto it = b.vectors.find(vector);
  return it == b.vectors.end() ? InterruptHandler() : it->second;
}

void SetInterruptVector(uint8_t vector, InterruptHandler handler) {
  TheBus().vectors[vector] = std::move(handler);
}

bool TakeSerialNotice(std::string& text) {
  Bus& b = TheBus();
  // Backend notices go behind those already queued and the oldest is handed out first; three
  // pending give one now and keep two.
  for (int i = 0; i < 4; ++i) {
    if (!b.uarts[i]) continue;
    std::string notice = b.uarts[i]->Backend().TakeNotice();
    if (!notice.empty()) b.notices.push_back("COM" + std::to_string(i + 1) + ": " + notice);
  }
  if (b.notices.empty()) return false;
  text = b.notices.front();
  b.notices.erase(b.notices.begin());
  return true;
}

void WireSerialBackend(int comPort, std::unique_ptr<SerialBackend> backend) {
  Wire(TheBus(), comPort - 1, std::move(backend));
}

void ResetSerialHardware() {
  // With no bus there are no sources to remove.
  if (!bus) return;
  Unwire(*bus);
  bus.reset();
}

}  // namespace quillon::platform
