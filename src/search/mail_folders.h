// The two mail formats every mail program reads. An mbox file (mboxrd: each message after a
// "From " line, every body line that begins with "From " after any number of ">" quoted with
// one more ">") is appended to; a Maildir folder (tmp/, new/, cur/) gets one file per message,
// written in tmp/ and moved into new/ once whole. Both know the Message-IDs they already hold,
// so a message exported again is left out.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "platform/dos_files.h"
#include "search/mail_format.h"

namespace quillon::search {

enum class MailFormat { Mbox, Maildir };

// A mail file or folder, named by its host path, open for adding messages.
class MailFolder {
 public:
  MailFolder(MailFormat format, std::string path) : format_(format), path_(std::move(path)) {}
  ~MailFolder();
  MailFolder(const MailFolder&) = delete;
  MailFolder& operator=(const MailFolder&) = delete;

  // Reads the Message-IDs already there; makes the folder (or the file) when it is missing.
  // A DOS error code.
  int Open();
  // Adds the message unless its Message-ID is there already; `added` tells which. A DOS error
  // code.
  int Add(const MailMessage& message, bool& added);
  // Ends the adding. An mbox whose writing failed is cut back to what it held before, so that
  // it never ends in a message cut short.
  int Close();

  bool Holds(const std::string& messageId) const { return ids_.count(messageId) > 0; }

 private:
  int OpenMbox();
  int OpenMaildir();
  int AddToMbox(const MailMessage& message);
  int AddToMaildir(const MailMessage& message);

  MailFormat format_;
  std::string path_;
  std::set<std::string> ids_;
  std::set<std::string> nameHashes_;      // the Maildir files named after a Message-ID
  platform::dos::DosFile file_{1 << 20};  // the mbox, open for appending
  int64_t startSize_ = 0;                 // its size before this export
  bool failed_ = false;
  std::string lead_;  // what the mbox needs before a first message added: its last line's end
};

// The Message-ID in a message's header lines (LF or CR LF), empty when there is none.
std::string HeaderMessageId(const std::string& header);
// The mboxrd "From " line: "From J.DOE@orvia.invalid Thu Mar  1 12:34:00 1987".
std::string MboxFromLine(const MailMessage& message);

}  // namespace quillon::search
