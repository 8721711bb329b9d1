// Two small file operations of the message base's users: appending a whole file to another
// (the reader's automatic saving of new messages) and testing whether a file can be read (the
// script interpreter).
#pragma once

#include <string>

namespace quillon::mail {

// Appends a copy of source to destination, creating it when missing. Nothing happens when a
// name is empty, the source cannot be read, or the destination's drive has too little room.
void AppendFile(const std::string& source, const std::string& destination);
// True when the file can be opened for reading.
bool FileExists(const std::string& name);

}  // namespace quillon::mail
