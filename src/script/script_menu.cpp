/*
 * The Script menu redraws its screen, reloading the script names from the file each time, and then
 * reads keys until a command changes the screen or the menu is left. Edit and Delete first ask for
 * a script through ChooseScript, which accepts only digits whose name is not empty. Add appends an
 * empty script under the first free digit and opens it for editing. Editing loads the script's
 * section into the text editor with hard line breaks forced on and puts the user's setting back
 * afterwards; a save replaces the section, which moves it to the end of the file. Where the user
 * goes next travels through settings::state.NavigationCode, which ScriptMenu sets to the main menu
 * before its loop.
 */
#include "script/script_menu.h"

#include <vector>

#include "comm/status_line.h"
#include "editor/editor_state.h"
#include "editor/editor_text.h"
#include "editor/editor_window.h"
#include "platform/keys.h"
#include "script/script_file.h"
#include "script/script_state.h"
#include "settings/program_state.h"
#include "ui/colours.h"
#include "ui/get_key.h"
#include "ui/help_lines.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/message_box.h"
#include "ui/really_abort.h"
#include "ui/screen.h"
#include "ui/text_utils.h"
#include "ui/windows.h"

namespace quillon::script {
namespace {

namespace ch = platform::ch;
namespace scan = platform::scan;

constexpr const char* kNotWritten = "The script file could not be written.";

const std::string& NameOf(char digit) {
  // The digit minus '0' indexes ScriptNames; callers here pass only '3' to '9', so the index stays
  // within the kLastScript + 1 entries.
  return state.ScriptNames[static_cast<size_t>(digit - '0')];
}

void DrawScriptMenu() {
  // The names are reloaded on every redraw, so an added, edited or deleted script shows at once.
  LoadScriptNames();
  ui::ClearScreenWithBanner();
  ShowUserScripts(3);
  comm::UpdateStatusLine();
  ui::BeginMenuScreen("Script menu", true, 3, 1, 16, 39);
  ui::MenuHeading("Editing options:");
  ui::MenuOption("A", "Add a script");
  ui::MenuOption("E", "Edit a script");
  ui::MenuOption("D", "Delete a script");
  ui::MenuHeading("Navigation:");
  ui::MenuOption("Esc", "Return to Main menu");
  ui::MenuOption("F2", "Go to OV Mail menu");
  ui::MenuOption("F3", "Go to Miscellaneous Options");
  ui::MenuOption("F4", "Go to Terminal menu");
  ui::PlaceCommandCursor();
}

void FunctionKey(uint8_t scanCode) {
  // Any other scan code leaves NavigationCode at kToMainMenu, which ReadCommands takes as staying
  // in the menu.
  if (scanCode == scan::F(2)) settings::state.NavigationCode = settings::kToMailMenu;
  if (scanCode == scan::F(3)) settings::state.NavigationCode = settings::kToMiscOptionsMenu;
  if (scanCode == scan::F(4)) settings::state.NavigationCode = settings::kToTerminalMenu;
}

// Reads commands until one changes the screen; false when the menu is to be left.
bool ReadCommands() {
  for (;;) {
    comm::WaitKeyWithStatus();
    ui::state.HelpTopic = "Script menu";
    ui::state.HelpItem = 0;
    uint8_t key = ui::UpperCaseKey(ui::GetKey());
    char digit = 0;
    // GetKey gives 0 for an extended key, whose scan code is read next.
    if (key == 0) {
      FunctionKey(ui::ReadKeyCode());
      // An unused function key keeps kToMainMenu, so the loop goes on reading without a redraw.
      if (settings::state.NavigationCode != settings::kToMainMenu) return false;
    } else if (key == ui::kEsc) {
      return false;
    } else if (key == 'E' && ChooseScript("Edit", digit)) {
      EditScript(digit);
      return true;
    } else if (key == 'D' && ChooseScript("Delete", digit)) {
      if (!DeleteScript(digit)) ui::MessageBox(kNotWritten);
      return true;
    } else if (key == 'A') {
      AddScript();
      return true;
    }
  }
}

// The script's lines in the editor, each starting a paragraph, so that none is joined.
void LoadSection(editor::EditorText& text, const std::vector<std::string>& section) {
  text.lines.clear();
  for (const std::string& line : section) editor::AppendTextLine(text, line);
  text.Home();
}

std::vector<std::string> TextLines(const editor::EditorText& text) {
  std::vector<std::string> lines;
  for (const editor::TextLine& line : text.lines) lines.push_back(line.text);
  return lines;
}

void DrawEditScreen(editor::EditorText& text) {
  int rows = ui::state.ScreenRows;
  ui::ClearScreenWithBanner();
  ui::BeginBottomHelp(1);
  ui::BottomHelpItem("Esc", "Save and exit");
  ui::BottomHelpItem("Ctrl-A", "Abort");
  ui::DrawBox(3, 5, rows - 1, 76);
  editor::SetEditWindow(text, 4, 6, rows - 2, 75, ui::Colour(ui::kTextColour));
}

// Edits until the user saves (true) or abandons the text (false).
bool EditUntilDone(editor::EditorText& text) {
  // Every exit key except Ctrl-A counts as a save, Ctrl-S as well as Esc.
  static const editor::KeySet exitKeys = editor::MakeKeySet({ui::kEsc, ch::kCtrlS, ch::kCtrlA});
  editor::EditProcs procs;
  procs.fileName = editor::editorState.FileNameHook;
  procs.key = editor::editorState.KeyHook;
  for (;;) {
    ui::state.HelpTopic = "Script menu";
    ui::state.HelpItem = 1;
    uint8_t key = editor::Edit(text, exitKeys, editor::KeySet{}, procs);
    if (key != ch::kCtrlA) return true;
    // When the user declines to abort, editing resumes on the same text.
    if (ui::ReallyAbort()) return false;
  }
}

}  // namespace

void ShowUserScripts(int top) {
  ui::BeginMenuScreen("User Scripts", false, top, 42, top + 8, 80);
  for (char digit = '0' + kFirstScript; digit <= '0' + kLastScript; ++digit) {
    ui::MenuOption(std::string(1, digit), ui::PadRight(NameOf(digit), kScriptNameLength));
  }
}

void ScriptMenu() {
  settings::state.NavigationCode = settings::kToMainMenu;
  settings::state.CurrentGuildHouse = 0;
  do {
    DrawScriptMenu();
  } while (ReadCommands());
}

bool ChooseScript(const std::string& verb, char& key) {
  bool any = false;
  // A single non-empty name is enough for there to be something to choose.
  for (const std::string& name : state.ScriptNames) any = any || !name.empty();
  if (!any) {
    ui::MessageBox("There are no scripts in the script file.");
    return false;
  }
  ui::WindowRecord window;
  ui::OpenMenuWindow("Which Script?", window, 17, 1, 22, 25);
  ui::NextLine();
  ui::MenuOption("3-9", verb + " script");
  ui::MenuOption("Esc", "Abort");
  ui::PlaceCommandCursor();
  bool chosen = false;
  for (;;) {
    ui::state.HelpTopic = "Choose script";
    ui::state.HelpItem = 0;
    uint8_t k = ui::GetKey();
    if (k == 0) {
      // Extended keys are ignored: their scan code is read and dropped.
      ui::ReadKeyCode();
    } else if (k == ui::kEsc) {
      break;
    } else if (k >= '0' + kFirstScript && k <= '0' + kLastScript &&
               !NameOf(static_cast<char>(k)).empty()) {
      key = static_cast<char>(k);
      chosen = true;
      break;
    }
  }
  ui::CloseWindow(window);
  return chosen;
}

void EditScript(char digit) {
  std::vector<std::string> section;
  if (!ReadScriptSection(digit, section)) return;
  // The user's setting is kept here and restored after editing, so that forcing hard breaks for
  // the script lines does not change it.
  bool hardLineBreaks = editor::editorState.HardLineBreaks;
  editor::editorState.HardLineBreaks = true;
  editor::EditorText text;
  LoadSection(text, section);
  DrawEditScreen(text);
  bool save = EditUntilDone(text);
  editor::editorState.HardLineBreaks = hardLineBreaks;
  // Nothing is written when the text is abandoned; a failed write is reported and the file keeps
  // its old contents.
  if (save && !ReplaceScript(digit, TextLines(text))) ui::MessageBox(kNotWritten);
  // Reloaded because the edited header may have changed the script's title or number.
  LoadScriptNames();
}

void AddScript() {
  char digit = '0' + kFirstScript;
  while (digit <= '0' + kLastScript && !NameOf(digit).empty()) ++digit;
  if (digit > '0' + kLastScript) {
    ui::MessageBox("No more scripts can be added.");
    return;
  }
  if (AppendNewScript(digit)) {
    EditScript(digit);
  } else {
    ui::MessageBox(kNotWritten);
  }
}

}  // namespace quillon::script
