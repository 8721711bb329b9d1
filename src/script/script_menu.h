// The Script menu (F7 on the main menu), from which the user adds, edits and deletes the
// scripts of the script file, and the "User Scripts" box that lists them.
#pragma once

#include <string>

namespace quillon::script {

// The box "User Scripts" at rows top to top + 8, columns 42 to 80: the keys 3 to 9 with the
// names of their scripts.
void ShowUserScripts(int top);
// The screen of NavigationCode -7; returns with NavigationCode set to where the user goes next.
void ScriptMenu();
// Asks for the number of a script that exists; true with its digit in key.
bool ChooseScript(const std::string& verb, char& key);
// Lets the user edit script `digit` in the text editor; a saved script moves to the end of the
// script file.
void EditScript(char digit);
// Adds an empty script under the first free number and edits it.
void AddScript();

}  // namespace quillon::script
