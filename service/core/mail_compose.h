// Writing letters: the form of a new letter (ENTER at the mail command prompt, SEND at a
// Bulletin Board, and the addressees of a letter with a file), REPLY and FORWARD.
//
// Addresses are typed separated by blanks or commas, each an OV Mail address or a member's
// user number, at most 20 to a letter. The form asks "To:", "CC:" (may be empty) and
// "Subject:", each prompt ending in its ":", then the line editor (core/text_entry.h) takes
// the text; "*S" sends the letter. An address that is no mailbox's ends the form at once:
// "There is no member with the address X." and "The message is not sent.".
//
// In the text, a line "*ACC," followed by addresses (separated by commas) sends a copy to
// each of them; it is not part of the letter. An address there that is no mailbox's gets no
// copy, and the letter still goes to the others.
#pragma once

#include <string>
#include <vector>

#include "core/dialogue.h"
#include "core/mail_store.h"

namespace quillon::orviad {

class LetterForm : public Dialogue {
 public:
  // `draft` holds the sender and, for a letter with a file, its subject and file; `intro`
  // (when not empty) opens the form; without `askSubject` the subject is the draft's.
  LetterForm(LetterDraft draft, std::string intro, bool askSubject);

  void Start(Call& call) override;
  void Resume(Call& call) override;
  void Line(Call& call, const std::string& line) override;

 private:
  enum class Step { kTo, kCc, kSubject };
  void Stop(Call& call, const std::string& why);

  LetterDraft draft_;
  std::string intro_;
  bool askSubject_;
  Step step_ = Step::kTo;
};

// Sends the letter `draft` with the text typed in the line editor, and says what became of it.
void SendLetter(Call& call, LetterDraft draft, const std::vector<std::string>& lines);

// "REPLY n": the line editor for an answer to letter n (sent to its sender with the subject
// "Re: ..."). "FORWARD n addresses": letter n, with its file, sent on to the addresses as a new
// letter. Both only for letters sent to the member (`address`).
void ReplyToLetter(Call& call, const std::string& address, const std::string& argument);
void ForwardLetter(Call& call, const std::string& address, const std::string& argument);

}  // namespace quillon::orviad
