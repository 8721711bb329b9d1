/*
 * Collects the lines of an item, either one per ">" prompt or as an unprompted block, and hands
 * them to the save callback on "*S". Both saving and abandoning end the dialogue through
 * call.Finish.
 */
#include "core/text_entry.h"

#include "core/call.h"
#include "core/text.h"

namespace quillon::orviad {
namespace {

constexpr std::size_t kMaxLines = 500;

}  // namespace

void TextEntry::Start(Call& call) {
  call.Say("Enter your text.  *S saves it, *X abandons it, *B sends it as a block.\n");
  Resume(call);
}

void TextEntry::Resume(Call& call) {
  call.Say(">");
}

void TextEntry::Add(Call& call, const std::string& line) {
  // Only the first line is checked against call.DropAt(drop::kText); when that is true, the line
  // is not stored.
  if (lines_.empty() && call.DropAt(drop::kText)) return;
  if (lines_.size() >= kMaxLines) {
    // full_ makes the notice appear only once, however many lines follow.
    if (!full_) call.Say("The text is full; further lines are not taken.\n");
    full_ = true;
    return;
  }
  lines_.push_back(line);
}

void TextEntry::Line(Call& call, const std::string& line) {
  // In block mode every line is stored exactly as typed, including "*S" and empty lines; only
  // Break leaves block mode.
  if (block_) {
    Add(call, line);
    return;
  }
  std::string command = Upper(Trim(line));
  if (command == "*S") {
    // The callback gets the lines before the dialogue is finished.
    onSave_(call, lines_);
    call.Finish(this);
  } else if (command == "*X") {
    call.Say("Text abandoned.\n");
    call.Finish(this);
  } else if (command == "*B") {
    block_ = true;
    call.Say("READY for text; end it with Ctrl-C.\n");
  } else {
    if (!line.empty()) Add(call, line);
    Resume(call);
  }
}

void TextEntry::Break(Call& call, const std::string& partial) {
  if (block_ && !partial.empty()) Add(call, partial);
  block_ = false;
  Resume(call);
}

}  // namespace quillon::orviad
