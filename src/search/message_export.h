// Exporting captured messages into an mbox file or a Maildir folder: every message of the
// chosen message bases and input archives, or the messages of the base the reader has open.
// A message already in the file or folder (the same Message-ID) is left out, and so is a second
// copy of one message (a base and its archive).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "search/mail_folders.h"
#include "search/message_sources.h"

namespace quillon::search {

struct ExportCounts {
  int64_t Added = 0;    // messages written
  int64_t Present = 0;  // messages left out: there already
  int64_t Bytes = 0;    // the size of the message files read
};

// Exports the sources' messages into the file or folder at the host path. False, with a
// message for the user, when it failed (an mbox is then as it was).
bool ExportSources(const std::vector<Source>& sources, MailFormat format,
                   const std::string& hostPath, ExportCounts& counts, std::string& problem);

// The same for the base the reader has open: the message whose lines are first .. end - 1, or
// every message with first = 0.
bool ExportOpenBase(const Source& source, int32_t first, int32_t end, MailFormat format,
                    const std::string& hostPath, ExportCounts& counts, std::string& problem);

// "Mbox" or "Maildir"; false for another word.
bool MailFormatNamed(const std::string& word, MailFormat& format);

// The text of the counts for the user: "12 messages exported, 3 already there."
std::string ExportSummary(const ExportCounts& counts);

}  // namespace quillon::search
