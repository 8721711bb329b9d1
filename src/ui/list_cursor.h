// The movement keys of a list screen: the cursor goes up or down a line or a screen, or to the
// top or the bottom of the list. Each screen moves its own cursor; the keys are the same.
#pragma once

#include <cstdint>

namespace quillon::ui {

class ListCursor {
 public:
  virtual void Up() = 0;
  virtual void Down() = 0;
  virtual void PageUp() = 0;
  virtual void PageDown() = 0;
  virtual void ToTop() = 0;
  virtual void ToBottom() = 0;

 protected:
  ~ListCursor() = default;
};

// Up, Down, PgUp, PgDn, Ctrl-PgUp (the top) and Ctrl-PgDn (the bottom) move the cursor; false
// for any other scan code.
bool MoveListCursor(uint8_t scanCode, ListCursor& list);

}  // namespace quillon::ui
