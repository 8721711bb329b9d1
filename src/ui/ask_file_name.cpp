/*
 * Prompts for a file name in a window over the full 80x25 screen and sorts the name into an
 * existing file, a new one or an error. When that leaves a question, ChooseFileAction shows a menu
 * of Append, Overwrite, Try another name and Quit. Its answer either ends the prompt or sends the
 * user back to edit the name. The caller's text window and cursor are saved first and restored on
 * every way out.
 */
#include "ui/ask_file_name.h"

#include "platform/dos_files.h"
#include "ui/field_editors.h"
#include "ui/get_key.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/screen.h"
#include "ui/text_utils.h"
#include "ui/windows.h"

namespace quillon::ui {
namespace {

namespace dos = platform::dos;

enum class Choice { Done, Quit, TryAgain };

// The window offering what to do with the file the name gave.
Choice ChooseFileAction(const std::string& message, const std::string& name, bool overwrite,
                        bool append, bool createNow) {
  // n counts the menu lines: Enter and Esc always, plus Overwrite and Append when offered. With n
  // = 4 the window runs from MidRow - 3 to MidRow + 4.
  int n = 2 + (overwrite ? 1 : 0) + (append ? 1 : 0);
  WindowRecord window;
  OpenMenuWindow(message, window, state.MidRow - ((n - 1) / 2 + 2), 25, state.MidRow + (n / 2 + 2),
                 56);
  if (append) MenuOption(" A ", "Append");
  if (overwrite) MenuOption(" O ", "Overwrite");
  MenuOption(kEnterKey, "Try another name");
  MenuOption("Esc", "Quit");
  PlaceCommandCursor();
  state.HelpTopic = "File action";
  Choice choice;
  for (;;) {
    // Cleared before each key, so only an exit asked for during this wait makes GetKey answer Esc.
    state.ExitRequested = false;
    uint8_t key = GetKey();
    // An extended key: its scan code is read away and ignored.
    if (key == 0) {
      ReadKeyCode();
      continue;
    }
    key = static_cast<uint8_t>(UpperCaseCopy(std::string(1, static_cast<char>(key)))[0]);
    if (key == 'O' && overwrite) {
      dos::DosFile file;
      // With createNow, Overwrite creates the file again; when that fails the menu stays open for
      // another choice.
      if (createNow && file.Create(name) != dos::kOk) continue;
      choice = Choice::Done;
    } else if (key == 'A' && append) {
      choice = Choice::Done;
    } else if (key == kEnter) {
      choice = Choice::TryAgain;
    } else if (key == kEsc) {
      choice = Choice::Quit;
    } else {
      continue;
    }
    break;
  }
  CloseWindow(window);
  return choice;
}

}  // namespace

bool AskFileName(std::string& name, bool mustExist, bool allowAppend, bool createNow) {
  CursorPosition savedCursor;
  CursorShape savedShape;
  SaveCursor(savedCursor, savedShape);
  // The current window bounds are kept 1-based, as SetTextWindow takes them, for restoring at the
  // end.
  int savedLeft = screen.WindowMinColumn + 1, savedTop = screen.WindowMinRow + 1;
  int savedRight = screen.WindowMaxColumn + 1, savedBottom = screen.WindowMaxRow + 1;
  SetTextWindow(1, 1, 80, 25);
  name = NormalisePath(name);

  // The enclosing form's fields keep their numbers; the name is the next field.
  int formFields = state.FieldCount;
  WindowRecord window;
  OpenWindow(window, state.MidRow - 2, 15, state.MidRow + 2, 65, true);
  // Set back after OpenWindow so that FormLabel numbers the name field right after the enclosing
  // form's fields.
  state.FieldCount = formFields;
  NextLine();
  FormLabel("File name:", name);
  int field = state.FieldCount;

  bool result = false;
  for (bool done = false; !done;) {
    state.HelpTopic = "Choose file";
    state.HelpItem = 0;
    uint8_t key = EditScrollingText(name, 36, field, KeySet{kEsc, kEnter}, KeySet{});
    // Esc, or an exit request, leaves the loop with result false.
    if (key != kEnter) break;
    dos::DosFile file;
    Choice choice;
    // A file that opens for reading exists; it is closed again at once.
    if (file.Open(name, dos::DosFile::Access::Read) == dos::kOk) {
      file.Close();
      if (mustExist) {
        result = true;
        break;
      }
      choice = ChooseFileAction("File already exists!", name, true, allowAppend, createNow);
    } else if (mustExist) {
      choice = ChooseFileAction("File not found!", name, false, false, createNow);
    } else if (int error = file.Create(name); error == dos::kOk) {
      if (!createNow) {
        file.Close();
        dos::DeleteFile(name);
      }
      result = true;
      break;
    } else {
      // A name the user may not write to is no bad name: say why.
      std::string why = error == dos::kAccessDenied ? "Access denied!" : "Bad file name!";
      choice =
          ChooseFileAction(why + " (err=" + IntToText(error) + ")", name, false, false, createNow);
    }
    // Done and Quit end the loop, and TryAgain returns to editing the name with result false
    // meanwhile.
    done = choice != Choice::TryAgain;
    result = choice == Choice::Done;
  }
  CloseWindow(window);
  SetTextWindow(savedLeft, savedTop, savedRight, savedBottom);
  RestoreCursor(savedCursor, savedShape);
  return result;
}

}  // namespace quillon::ui
