// The word a log line starts with for each severity ("info", "warning", "error"), shared by the
// terminal and the log file.
#pragma once

#include "engine/core/log.h"

namespace engine::log {
const char* SeverityLabel(Severity severity);
}
