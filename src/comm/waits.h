// The waits and sends every on-line operation is built from: each processes the received text
// and watches the keyboard while it waits (Esc aborts, F4 fixes a garbled prompt, F5 toggles
// staying on line, other keys go to the modem).
#pragma once

#include <functional>
#include <string>

namespace quillon::comm {

// Handles at most one key. While KeyboardLocked is set the keys stay waiting, except Esc.
void CheckKeyboardOnline();
// Takes an Esc waiting in the keyboard queue, also behind other keys, and leaves the others;
// true when it took one, and while the program is asked to end.
bool TakeWaitingEsc();
// Processes everything waiting, with the keyboard test, until the ring is empty or Aborted.
void DrainInput();
void PumpFor(double seconds);
bool WaitFor(const std::string& text);
// 1 when a arrived, 2 when b arrived, 0 on time-out, F4, Esc or carrier loss.
int WaitForEither(const std::string& a, const std::string& b);
bool LineStartsWith(const std::string& text);
// The silence after a prompt character that shows it to be the service's prompt and not a
// character inside its output: the service sends a line whole, so the rest of a line follows
// within a character time or two at the line's speed. Ten character times, and never less than
// 20 ms for the host's scheduling.
double PromptQuietSeconds();
bool WaitForPrompt();
bool WaitForPromptWith(char promptChar);
// Sends the command and waits for the prompt; a command the service rejects is sent again,
// and the third rejection in a row fails it.
bool SendCommand(const std::string& text);
// Runs a command's attempt again while it succeeds but the service rejected the command (the
// second line before the prompt begins "Unrec" or "Choice no"): three attempts in all, and a
// third rejection fails, so that a service that keeps rejecting cannot hold the call.
bool RepeatWhileRejected(const std::function<bool()>& attempt);
bool SendCommandWithPrompt(const std::string& text, char promptChar);
// Sends a secret (a user number and password, a password) with its echo shown, kept in the
// receive ring and written to the capture files as the mask text.
void SendMaskedText(const std::string& text);
// SendCommand of a secret: the text goes out masked, then CR.
bool SendMaskedCommand(const std::string& text);
bool SendMaskedCommandWithPrompt(const std::string& text, char promptChar);
bool ReadLine(std::string& line);
// After a step that failed with the service's question unanswered, or its prompt lost (a
// cancelled transfer discards what the line held): takes in what the line still sends until it
// has been quiet for two seconds (the time-out at most), then sends an empty line and waits for
// the prompt it brings. True when that prompt came.
bool ResumeAtPrompt();
bool WaitForData();
bool LineBackWasRejection();
void FreeNoticeList();

}  // namespace quillon::comm
