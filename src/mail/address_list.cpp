/*
 * Reads and rewrites the address list file, whose entries are pairs of lines. SaveAddress keeps
 * the list ascending by rewriting it whole. Entries before the new address are normalised and a
 * matching entry is replaced. The rest is copied unchanged, and the result is written through a
 * temporary file beside the list.
 */
#include "mail/address_list.h"

#include "editor/editor_file.h"
#include "platform/dos_files.h"
#include "settings/config_record.h"
#include "ui/text_utils.h"

namespace quillon::mail {

namespace dos = platform::dos;

namespace {

// Each line of an entry is cut to this length.
constexpr size_t kMaxTextLine = 255;

// Line 1 of an entry in the normal form.
std::string EntryLine(const std::string& address, const std::string& name) {
  return ui::PadRight(address, kListAddressLength) + "  " + name;
}

}  // namespace

std::vector<AddressEntry> ParseAddressList(const std::string& bytes) {
  std::vector<AddressEntry> entries;
  size_t pos = 0;
  std::string first, second;
  while (editor::TakeLine(bytes, pos, first)) {
    if (!editor::TakeLine(bytes, pos, second)) second.clear();
    AddressEntry entry;
    entry.name = first.substr(0, kMaxTextLine);
    entry.address = ui::NextWord(entry.name);
    entry.other = second.substr(0, kMaxTextLine);
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool ReadAddressList(const std::string& fileName, std::vector<AddressEntry>& entries) {
  std::string bytes;
  // Cleared first, so a failed read leaves no entries.
  entries.clear();
  if (dos::ReadWholeFile(fileName, bytes) != dos::kOk) return false;
  entries = ParseAddressList(bytes);
  return true;
}

bool SaveAddress(const std::string& address, const std::string& name, const std::string& other) {
  const std::string& listName = settings::Config.AddressFile;
  const std::string key = address.substr(0, kListAddressLength);
  std::string bytes;
  int error = dos::ReadWholeFile(listName, bytes);
  // A missing list is allowed: the new entry becomes the whole list.
  if (error != dos::kOk && error != dos::kFileNotFound) return false;

  // The entries up to the new one are written in the normal form; an entry of the same address
  // is dropped, the new one taking its place; the lines after them are copied as they stand.
  std::string out, heldBack;
  std::string first, second, storedName = name;
  size_t pos = 0;
  while (editor::TakeLine(bytes, pos, first)) {
    if (!editor::TakeLine(bytes, pos, second)) second.clear();
    std::string entryName = first.substr(0, kMaxTextLine);
    const std::string w = ui::NextWord(entryName);
    const std::string entry =
        EntryLine(w, entryName) + "\r\n" + second.substr(0, kMaxTextLine) + "\r\n";
    // Byte-wise comparison. The loop stops at the first address not below the key. For example,
    // with list B, D and saving C, B is rewritten and D is held back to follow C.
    if (w < key) {
      out += entry;
      continue;
    }
    if (w == key) {
      // The stored name wins unless it is empty or provisional in square brackets.
      if (!entryName.empty() && entryName[0] != '[') storedName = entryName;
    } else {
      heldBack = entry;
    }
    break;
  }
  out += EntryLine(key, storedName) + "\r\n  " + other + "\r\n" + heldBack;
  // Everything after the entry where the loop stopped is copied as it stands.
  out.append(bytes, pos);
  return dos::WriteWholeFileThrough(dos::NameBeside(listName, kAddressTempFile), listName, out) ==
         dos::kOk;
}

std::string FindOtherInfo(const std::string& address) {
  std::vector<AddressEntry> entries;
  if (!ReadAddressList(settings::Config.AddressFile, entries)) return {};
  for (const AddressEntry& entry : entries) {
    if (entry.address == address) return ui::Trim(entry.other);
  }
  return {};
}

}  // namespace quillon::mail
