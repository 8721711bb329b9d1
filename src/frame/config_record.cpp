/*
 * Defines Config, the one ConfigRecord object of the frame namespace.
 */
#include "frame/config_record.h"

namespace quillon::frame {

ConfigRecord Config;

}  // namespace quillon::frame
