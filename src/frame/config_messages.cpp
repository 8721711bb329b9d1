/*
 * Turns what happened to QUILLON.CFG into the text the user sees, at start and at the end of the
 * run. ConfigStartMessages gives at most one message for how the file was found, plus one more
 * when the save at start failed. ConfigSaveMessage gives a single newline-ended line, and uses
 * settings::state.ConfigKept to tell a file left alone at start apart from a failed write. Error
 * numbers become words through util::DosErrorText, wrapped in parentheses by Reason.
 */
#include "frame/config_messages.h"

#include "settings/program_state.h"
#include "util/child_program.h"

namespace quillon::frame {
namespace {

std::string Reason(int error) {
  return " (" + util::DosErrorText(error) + ")";
}

}  // namespace

std::vector<std::string> ConfigStartMessages(const settings::ConfigStart& start) {
  using Outcome = settings::ConfigStart::Outcome;
  const std::string kept = " The default settings are in use; nothing is saved over it.";
  std::vector<std::string> messages;
  switch (start.Found) {
    case Outcome::Loaded:
    case Outcome::Created:
      break;
    case Outcome::Damaged:
      messages.push_back("QUILLON.CFG was damaged. It is kept as " + start.KeptAs +
                         "; the default settings are in use.");
      break;
    case Outcome::Unreadable:
      messages.push_back("QUILLON.CFG cannot be read" + Reason(start.Error) + "." + kept);
      break;
    case Outcome::NotSetAside:
      messages.push_back("QUILLON.CFG is damaged and cannot be renamed" + Reason(start.Error) +
                         "." + kept);
      break;
  }
  // This is checked apart from Found, so a damaged file whose save also failed gives two messages
  // in order.
  if (start.SaveError != 0) {
    messages.push_back("The settings cannot be saved: QUILLON.CFG cannot be written" +
                       Reason(start.SaveError) + ".");
  }
  return messages;
}

std::string ConfigSaveMessage(int error) {
  if (error == 0) return std::string();
  // A file kept at start is reported as such whatever the error number is, and that number's text
  // is not shown.
  if (settings::state.ConfigKept != 0) {
    return "The settings were not saved: QUILLON.CFG could not be read at start and is left as "
           "it was.\n";
  }
  return "The settings were not saved: QUILLON.CFG cannot be written" + Reason(error) + ".\n";
}

}  // namespace quillon::frame
