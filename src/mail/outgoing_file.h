// The outgoing-items file on disk: reading its chain, appending an item with its text, changing
// an item's active flag in place, and the tidy-up after delivery. No screen.
//
// Nothing written is lost: a new item is written whole at the end of the file before the chain
// is linked to it, and a failed write is cut off again; a damaged file is read as far as its
// items are whole and never written.
#pragma once

#include <cstdint>
#include <string>

#include "mail/outgoing_item.h"

namespace quillon::mail {

// <WorkFileBase>.REP of the current GuildHouse ("MAIL.REP" for the Mail pseudo-entry).
std::string OutgoingItemsFile();

// Reads the chain of a file. A DOS error code: kFileNotFound for a missing file (an empty
// chain), another code when it cannot be read.
int LoadOutgoingChain(const std::string& fileName, OutgoingChain& chain);

enum class AppendResult { Appended, Damaged, Failed };

// Appends the record (active, last in the chain) and its text to the file, creating the file
// when it is missing; position receives the record's byte position. On failure the file is as
// it was; a damaged file is not touched.
AppendResult AppendItem(OutgoingItem& item, const std::string& textBytes,
                        const std::string& fileName, int64_t& position);

// Sets or clears the active flag of the record at position. False when that failed.
bool SetItemActive(const std::string& fileName, int64_t position, bool active);
// Writes the active flag of the record at position as the state gives it. False when that
// failed.
bool SetItemState(const std::string& fileName, int64_t position, ItemState state);

// Deletes the current GuildHouse's outgoing-items file when it holds no active item, and sets
// the outgoing-items flag to whether it still exists. A damaged file is kept.
void TidyOutgoingItems();

// The message that tells the user a file is damaged.
std::string DamagedFileMessage(const std::string& fileName);

// The file a repair keeps the damaged part of an outgoing-items file in: the file's name with
// the extension ".BAD".
std::string DamagedPartFile(const std::string& fileName);

// Makes a damaged outgoing-items file (chain as loaded from it) whole again: its damaged part,
// from the first item that is not whole to the end, is appended to DamagedPartFile, and the file
// keeps its whole items alone, the last of them ending the chain; chain is loaded again. The
// result is the message telling the user what became of the file. When the damaged part cannot
// be kept, the file is left as it was, and still damaged.
std::string RepairOutgoingItems(const std::string& fileName, OutgoingChain& chain);

}  // namespace quillon::mail
