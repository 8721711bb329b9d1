/*
 * Holds the one shared State of the menu screens and resets it at start-up, with the default
 * colours and the "/V" test of the command tail.
 */
#include "ui/menu_state.h"

#include <cctype>
#include <sstream>

#include "platform/platform.h"

namespace quillon::ui {

State state;

bool BiosSwitchGiven(const std::string& commandTail) {
  std::istringstream words(commandTail);
  std::string first;
  words >> first;
  if (first.size() != 2 || (first[0] != '/' && first[0] != '-')) return false;
  return std::toupper(static_cast<unsigned char>(first[1])) == 'V';
}

void Initialise() {
  state = State{};
  state.AttributeTable = DefaultColours();
  state.UseBios = BiosSwitchGiven(platform::Current().CommandTail());
}

}  // namespace quillon::ui
