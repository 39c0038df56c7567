#pragma once
#include <QLoggingCategory>

// The program's own log ("pellory"): every failure nobody is shown gets a warning here, so that
// a clock that quietly does less than it should can be asked why (QT_LOGGING_RULES).
Q_DECLARE_LOGGING_CATEGORY(lcPellory)
