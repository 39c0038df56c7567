/*
 * Defines the log category that callers name in qCWarning(lcPellory, ...).
 */
#include "core/base/pellory_log.h"

Q_LOGGING_CATEGORY(lcPellory, "pellory")
