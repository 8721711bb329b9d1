// What the user is told about QUILLON.CFG: at start when the file could not be used, at the end
// when the settings could not be saved.
#pragma once

#include <string>
#include <vector>

#include "settings/config_file.h"

namespace quillon::frame {

// The message boxes to show at start, in order; none after a plain load or a first start.
std::vector<std::string> ConfigStartMessages(const settings::ConfigStart& start);
// The line for the standard output when the save at the end failed with `error`; empty when
// the settings were saved.
std::string ConfigSaveMessage(int error);

}  // namespace quillon::frame
