// The question before marks made by another option are thrown away: a window that names the
// option, answered by Esc or Enter.
#pragma once

#include <string>

namespace quillon::ui {

// Shows "<what> have already been marked" / "with the "<origin>" option." and waits for Esc
// (false: keep the marks) or Enter (true: overwrite them); other keys are ignored.
bool AskToOverwriteMarks(const std::string& what, char origin, const std::string& helpTopic);

}  // namespace quillon::ui
