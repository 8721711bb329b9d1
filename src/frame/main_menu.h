// The main menu: its screen, its keys and the dispatch loop that runs the other menus through
// NavigationCode.
#pragma once

namespace quillon::frame {

void DrawMainMenu();
// Draws the main menu and reads keys until one leads somewhere; true to be called again (the
// screen is then drawn afresh), false to end the program.
bool MainMenu();
// Calls the menu of each NavigationCode until one leaves it at 0.
void RunDispatchLoop();

}  // namespace quillon::frame
