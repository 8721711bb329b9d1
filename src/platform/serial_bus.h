// The serial hardware of the PC as the program drives it: the I/O ports of the UARTs of COM1
// to COM4 (bases 0x3F8, 0x2F8, 0x3E8, 0x2E8), the interrupt controller's mask register (0x21)
// and end-of-interrupt ports (0x20, 0xA0), and the hardware interrupt vectors of the serial
// lines (0x0B for IRQ3, 0x0C for IRQ4).
//
// Each UART is wired when the program first touches it, to the backend named by QUILLON_COM1
// .. QUILLON_COM4: "modem" (the built-in modem, the default for COM1), "tcp:HOST:PORT", a
// device path, or "none" (no UART answers: reads give 0xFF, except that the modem status shows
// no carrier). Interrupts run on the main
// thread at the platform's poll points.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace quillon::platform {

uint8_t PortIn(uint16_t port);
void PortOut(uint16_t port, uint8_t value);

using InterruptHandler = std::function<void()>;
InterruptHandler GetInterruptVector(uint8_t vector);
void SetInterruptVector(uint8_t vector, InterruptHandler handler);

// The next problem of a serial backend the user must be told about, such as a device that
// cannot be opened, each given once; false when there is none.
bool TakeSerialNotice(std::string& text);

class SerialBackend;

// Wires the UART of COM1..COM4 to the backend given, in place of what QUILLON_COMn names, until
// ResetSerialHardware: a line that lives in the same process on the platform's clock (a tests'
// cable to the stand-in service).
void WireSerialBackend(int comPort, std::unique_ptr<SerialBackend> backend);

// Takes every UART off the current platform and closes its backend; the next port access
// wires the ports anew from the environment. Tests call it before their platform goes.
void ResetSerialHardware();

}  // namespace quillon::platform
