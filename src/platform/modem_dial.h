// How the built-in modem reaches a dialled number: the in-process dialler first, then the
// phonebook named by QUILLON_PHONEBOOK (one entry a line: the number, blanks, then HOST:PORT
// for raw TCP, telnet:HOST:PORT, or exec:COMMAND; "#" at the start of a line or after a blank
// starts a comment), then the demo number "5551212" (orviad --stdio beside the running
// program), then a number of the form HOST:PORT, dialled by telnet.
#pragma once

#include <memory>
#include <string>

#include "platform/modem_far_end.h"

namespace quillon::platform {

// A phonebook entry's far end.
struct DialTarget {
  enum class Kind { Tcp, Telnet, Exec };
  Kind kind = Kind::Tcp;
  std::string host, port;  // Tcp, Telnet
  std::string command;     // Exec
};

// Reads a far end as a phonebook entry writes it; false when it is none of the three forms.
bool ParseFarEnd(const std::string& text, DialTarget& target);
// Finds the number in the phonebook's text (numbers compared without blanks, "-", "(" and ")").
bool LookUpNumber(const std::string& phonebook, const std::string& number, DialTarget& target);

// Starts reaching the number: the far end (perhaps still Dialling), or null and the reason
// the dial failed.
enum class DialFailure { None, NoCarrier, NoDialtone };
std::unique_ptr<FarEnd> Dial(const std::string& number, double now, DialFailure& failure);

}  // namespace quillon::platform
