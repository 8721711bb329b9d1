// A stack of strings (the files downloaded during the run, listed last first at exit).
#pragma once

#include <string>
#include <vector>

namespace quillon {

class StringStack {
 public:
  // Puts a string on top; it is cut to 255 characters like every string of the program.
  void Push(const std::string& text);
  // Takes the top string into text and returns true, or returns false when empty.
  bool Pop(std::string& text);
  bool Empty() const { return items_.empty(); }
  size_t Size() const { return items_.size(); }

 private:
  std::vector<std::string> items_;
};

}  // namespace quillon
