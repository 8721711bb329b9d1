/*
 * Builds stable Message-IDs. A board message with a known topic and number is named by its
 * GuildHouse page, category, topic and number, and a letter with an item number by that item. Any
 * other message is named by a hash of its lines, and a board message past the first of its topic
 * also names the first as its parent.
 */
#include "search/message_identity.h"

#include <cstdint>

#include "settings/guildhouse_table.h"

namespace quillon::search {
namespace {

// Letters and digits only: the parts of an id-left.
std::string Plain(const std::string& text) {
  std::string plain;
  for (char c : text) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) plain += c;
  }
  return plain;
}

std::string BoardId(const Source& source, const MessageFacts& facts, int number) {
  return "<b" + Plain(settings::GuildHouses.Entry(source.Entry).Page) + "." +
         std::to_string(facts.Category) + "." + std::to_string(facts.Topic) + "." +
         std::to_string(number) + "@" + kServiceDomain + ">";
}

}  // namespace

std::string HashText(const std::string& text) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  static const char kHex[] = "0123456789abcdef";
  std::string hex(16, '0');
  for (int i = 15; i >= 0; --i, hash >>= 4) hex[static_cast<size_t>(i)] = kHex[hash & 15];
  return hex;
}

std::string MessageId(const Source& source, const MessageFacts& facts,
                      const std::vector<std::string>& lines) {
  if (source.Kind() == BaseKind::Board && facts.Topic > 0 && facts.Number > 0)
    return BoardId(source, facts, facts.Number);
  if (source.Kind() == BaseKind::Mail && !Plain(facts.Item).empty())
    return "<m" + Plain(facts.Item) + "@" + kServiceDomain + ">";
  size_t count = lines.size();
  while (count > 1 && lines[count - 1].empty()) --count;
  std::string text;
  for (size_t k = 0; k < count; ++k) text += lines[k] + "\n";
  return "<q" + HashText(text) + "@" + kServiceDomain + ">";
}

std::string ParentMessageId(const Source& source, const MessageFacts& facts) {
  if (source.Kind() != BaseKind::Board || facts.Topic <= 0 || facts.Number <= 1) return {};
  return BoardId(source, facts, 1);
}

}  // namespace quillon::search
