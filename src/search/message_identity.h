// The names a message keeps wherever it is exported: its Message-ID, made from the service's own
// numbers (the GuildHouse's page, the category, topic and message numbers of a board message;
// the item number of a letter), or from its text when the numbers are not there; and the
// Message-ID of the message it answers. Exported again, a message gets the same Message-ID, so
// mail programs and the export itself know it.
#pragma once

#include <string>
#include <vector>

#include "search/message_facts.h"
#include "search/message_sources.h"

namespace quillon::search {

// The domain of the service's addresses and names in exported mail. The service has none on
// the Internet; the reserved top-level domain keeps replies from going anywhere.
inline constexpr const char* kServiceDomain = "orvia.invalid";

std::string MessageId(const Source& source, const MessageFacts& facts,
                      const std::vector<std::string>& lines);
// A board message answers its topic, whose first message opened it: that message's
// Message-ID for every later message of the topic; empty otherwise.
std::string ParentMessageId(const Source& source, const MessageFacts& facts);

// A 64-bit FNV-1a hash, as 16 hex digits.
std::string HashText(const std::string& text);

}  // namespace quillon::search
