// A message in a framed window that waits for any key.
#pragma once

#include <string>
#include <vector>

namespace quillon::ui {

// The lines the message box shows for a text with "  Press any key..." appended: cut at the last
// blank within 35 characters (the line keeps the blank), or after 35 when there is none.
std::vector<std::string> MessageBoxLines(const std::string& text);

// Shows the text (at most four lines fit) and waits for a key; the hot keys are not active.
// While ExitRequested is set nothing is shown and no key is awaited.
void MessageBox(const std::string& text);

// Shows the question with "(Y/N)" in the same window and waits for Y or N; Esc answers N, other
// keys are ignored and the hot keys are not active. False at once while ExitRequested is set.
bool AskYesNo(const std::string& question);

}  // namespace quillon::ui
