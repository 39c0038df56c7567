#pragma once
#include <QString>

#include "core/base/own_options.h"
#include "core/store/checked_save_file.h"

// The options file's name in the program's write folder.
inline const QString kOwnOptionsFileName = QStringLiteral("pellory.conf");

// Reads the options file (Qt's INI form, UTF-8). A missing or damaged file, or a value out of
// its range, gives the defaults for what could not be read.
OwnOptions ReadOwnOptions(const QString& path);

// Writes the options through the checked save; false, with the reason in `failure`, when the
// old file stays as it was.
[[nodiscard]] bool WriteOwnOptions(const QString& path, const OwnOptions& options,
                                   FileFailure* failure = nullptr);
