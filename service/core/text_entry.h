// The service's line editor: takes the text of an item (a suggestion, a message, a letter).
//
// Line by line: each line is typed at a ">" prompt; "*S" saves the text, "*X" abandons it.
// As a block: "*B" is answered with a line containing "READY"; every line typed is then taken
// without a prompt (its echo ends in a line feed) until the break character (Ctrl-C), after
// which the ">" prompt comes back. Empty lines at the ">" prompt are ignored.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/dialogue.h"

namespace quillon::orviad {

class TextEntry : public Dialogue {
 public:
  // Called with the lines when the text is saved; it says what became of them.
  using SaveFn = std::function<void(Call&, const std::vector<std::string>&)>;

  explicit TextEntry(SaveFn onSave) : onSave_(std::move(onSave)) {}

  void Start(Call& call) override;
  void Resume(Call& call) override;
  void Line(Call& call, const std::string& line) override;
  void Break(Call& call, const std::string& partial) override;

 private:
  void Add(Call& call, const std::string& line);

  SaveFn onSave_;
  std::vector<std::string> lines_;
  bool block_ = false;
  bool full_ = false;
};

}  // namespace quillon::orviad
