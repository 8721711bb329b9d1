/*
 * Defines the one live ConfigRecord that the program reads and saves.
 */
#include "settings/config_record.h"

namespace quillon::settings {

ConfigRecord Config;

}  // namespace quillon::settings
