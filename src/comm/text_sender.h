// Typing a prepared item's text into the service's line editor, line by line as a person would,
// waiting for the editor after each line: as a block ("*B", "READY", the lines, the break
// character) or line by line at the editor's ">" prompt ("*S" saves), or a counted group of
// lines (a new topic's header, an upload's description) that the caller goes on from.
//
// The text is the file form of the editor and the outgoing items: lines end in CR LF; a line
// holding only Ctrl-T marks a new paragraph and a line holding only Ctrl-D ends the item's text
// (it follows a new topic's header); neither marker is ever sent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_files.h"

namespace quillon::comm {

// Steps of ReportIoError: an archive line of a block, reading the text of a block, an archive
// line sent line by line, reading the text sent line by line.
inline constexpr int kBlockArchiveStep = 6;
inline constexpr int kBlockReadStep = 7;
inline constexpr int kLinesArchiveStep = 10;
inline constexpr int kLinesReadStep = 11;

struct TextSenderState {
  // Set at the start of each sending; cleared once a line other than a single blank was sent.
  bool TextBlank = true;
  // A copy of every line sent goes here while OutputArchiveOpen is set (the sending opens and
  // closes it with OpenOutputArchive and CloseOutputArchive).
  platform::dos::DosFile OutputArchiveFile;
  bool OutputArchiveOpen = false;
};

extern TextSenderState textSender;

// Resets the state and closes the archive.
void InitialiseTextSender();

// Opens the output archive of that name for appending, creating it when it is missing; an empty
// name, or a file that can be neither opened nor created, leaves the archive unused.
void OpenOutputArchive(const std::string& name);

// Closes the output archive when it is open, reporting a failed close as an archive write.
void CloseOutputArchive();

// Writes a line (with CR LF) to the output archive when it is open, reporting a write error as
// the step given.
void ArchiveLine(const std::string& line, int step);

// Sends the text from f's position up to endPos (0: the end of the file) as a block. The
// caller has started the item on the service, at its ">" prompt. True when every line was
// taken and the break brought the ">" prompt back. After a failed text (a line feed that did
// not come, a missing prompt) the item is abandoned on the service with "*X", so that nothing
// cut short is ever saved; Esc (Aborted) stops at the next line and sends nothing more.
bool SendTextBlock(platform::dos::DosFile& f, int64_t endPos);

// Sends the text line by line, each to the editor's ">" prompt. maxLines 0: every line, then
// "*S", which must bring the service's normal prompt. Otherwise at most maxLines lines, the
// last of a full group to the normal prompt; the rest of the group up to its Ctrl-D line is
// skipped, so that f then stands at the next part of the item; "*S" ends a group that was
// shorter. A missing prompt abandons the item with "*X" and fails; Esc stops without either.
bool SendTextLines(platform::dos::DosFile& f, int64_t endPos, int32_t maxLines);

// The lines SendTextBlock would send of the text from f's position up to endPos (0: the end of
// the file), without the blanks that start paragraphs; f is left where it was.
std::vector<std::string> TextLinesOf(platform::dos::DosFile& f, int64_t endPos);

}  // namespace quillon::comm
