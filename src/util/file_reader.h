// The file reader: any text file shown read-only in a full screen, with movement by line, screen
// and to either end, a marked block of lines that can be appended to another file, and a
// search. The file is never changed.
#pragma once

#include <string>

namespace quillon::util {

// Installs AskAndReadFile as GetKey's Alt-F8 hook; the reader is not running.
void InitialiseFileReader();

// Shows the file; an empty name returns at once, and so does a file that cannot be opened.
// extractDefault is the name Extract offers. While the reader runs, Alt-F8 reaches it as an
// ordinary key. It opens at the end of the file when ReaderStartAtEnd is set, at line
// ReaderStartLine when that is set.
void FileReader(const std::string& fileName, const std::string& extractDefault);

// Asks for an existing file and shows it (the main menu's F8 and the Alt-F8 hook, with an empty
// default).
void AskAndReadFile(const std::string& defaultName);

}  // namespace quillon::util
