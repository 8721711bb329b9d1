#include "account/password_change.h"

#include <string>

#include "account/password_generator.h"
#include "comm/log_on.h"
#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/waits.h"
#include "platform/dos_files.h"
#include "settings/config_file.h"
#include "settings/config_record.h"
#include "settings/program_state.h"
#include "settings/unconfirmed_password.h"
#include "ui/field_editors.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/message_box.h"
#include "ui/windows.h"

namespace quillon::account {

namespace {

constexpr uint8_t kCtrlL = 12;
constexpr uint8_t kCtrlW = 23;
// The service's password dialogue ends its questions with this character.
constexpr char kDialoguePrompt = '?';

enum class Outcome {
  kNotChanged,  // the service kept the password
  kChanged,     // the service took the new password twice
  kUnknown,     // the new password went out a second time and no answer came
};

// The new password from the window; false after Esc or with an empty field.
bool AskNewPassword(std::string& password) {
  ui::WindowRecord window;
  ui::OpenWindow(window, ui::state.MidRow - 4, 3, ui::state.MidRow + 5, 53, true);
  if (!window.Open) return false;
  ui::state.FieldCount = 0;
  ui::NextLine();
  ui::FormLabel("New password:", "");
  ui::NextLine();
  ui::MenuOption("   Esc", "Abort");
  ui::MenuOption(std::string("   ") + ui::kEnterKey, "Change password");
  ui::MenuOption("Ctrl-L", "Random letters (2O9 trillion choices)");
  ui::MenuOption("Ctrl-W", "Random words (6.8 million choices)");
  uint8_t key = 0;
  while (key != ui::kEsc && key != ui::kEnter) {
    ui::state.HelpTopic = "New password";
    ui::state.HelpItem = 0;
    key = ui::EditField(password, static_cast<int>(settings::kPasswordLength), 1,
                        ui::KeySet{ui::kEsc, ui::kEnter, kCtrlL, kCtrlW}, ui::KeySet{});
    bool drawn = true;
    if (key == kCtrlL) drawn = RandomLetters(password);
    if (key == kCtrlW) drawn = RandomWords(password);
    if (!drawn) ui::MessageBox("No secure random source is available.");
  }
  ui::CloseWindow(window);
  return key == ui::kEnter && !password.empty();
}

// The last complete line the service sent is exactly the text.
bool LastLineIs(const char* text) {
  return comm::RxLineBack(1) == text;
}

// The service's dialogue at page "900;2", every password sent masked.
Outcome PasswordDialogue(const std::string& password, char pagePrompt) {
  if (!comm::GoToPage("900;2") || !LastLineIs("Please enter your current password") ||
      !comm::SendMaskedCommand(settings::Config.Password) ||
      !LastLineIs("It must be 8 or less characters.") || !comm::SendMaskedCommand(password) ||
      !LastLineIs("second time to be sure.")) {
    return Outcome::kNotChanged;
  }
  return comm::SendMaskedCommandWithPrompt(password, pagePrompt) ? Outcome::kChanged
                                                                 : Outcome::kUnknown;
}

}  // namespace

void ChangePassword() {
  std::string password;
  if (!AskNewPassword(password)) return;
  comm::session.Aborted = false;
  comm::BeginOnlineScreen();
  ui::ShowStatus("Changing password");
  const char savedPrompt = settings::Config.PromptChar;
  settings::Config.PromptChar = kDialoguePrompt;
  const Outcome outcome = PasswordDialogue(password, savedPrompt);
  settings::Config.PromptChar = savedPrompt;
  bool saved = true;
  if (outcome == Outcome::kChanged) {
    settings::Config.Password = password;
    saved = settings::SaveConfiguration() == platform::dos::kOk;
    if (!comm::session.Aborted) comm::session.Aborted = !comm::LogOff();
  } else if (!comm::session.Aborted) {
    comm::HangUp();  // leaves the service's dialogue
  }
  ui::ShowStatus("");
  comm::EndOnlineScreen();
  if (!saved) {
    // The service holds the new password now: the user must not learn it only at the next
    // log-on that fails.
    ui::MessageBox("Orvia took the new password " + password + ", but " +
                   settings::kConfigFileName + " could not be saved.");
  } else if (outcome == Outcome::kUnknown) {
    // Both passwords are kept: the next log-on tries the new one first.
    settings::KeepUnconfirmedPassword(password);
    ui::MessageBox("No answer came after the new password " + password +
                   " was sent. The next log-on tries it first, then the old one.");
  } else if (outcome == Outcome::kNotChanged && !comm::session.Aborted) {
    ui::MessageBox("The password was not changed.");
  }
  if (comm::session.Aborted) settings::state.NavigationCode = settings::kToTerminalMode;
}

}  // namespace quillon::account
