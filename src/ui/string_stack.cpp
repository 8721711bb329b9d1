/*
 * Keeps the strings in a vector whose back is the top; Push cuts each to 255 characters.
 */
#include "ui/string_stack.h"

namespace quillon {

void StringStack::Push(const std::string& text) {
  items_.push_back(text.substr(0, 255));
}

bool StringStack::Pop(std::string& text) {
  if (items_.empty()) return false;
  text = std::move(items_.back());
  items_.pop_back();
  return true;
}

}  // namespace quillon
