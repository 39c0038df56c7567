#pragma once
#include <QFile>
#include <QProcessEnvironment>
#include <QString>

// libfaketime, preloaded into a child program so that it lives at a time of the test's choosing.
inline const QString kFaketimeLibrary =
    QStringLiteral("/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");

inline bool FaketimeAvailable() {
    return QFile::exists(kFaketimeLibrary);
}

// Preloads libfaketime into `env`. A sanitizer build refuses to start when another library is
// preloaded before its runtime, so its link-order check is turned off for that child.
inline void PreloadFaketime(QProcessEnvironment& env) {
    env.insert(QStringLiteral("LD_PRELOAD"), kFaketimeLibrary);
    QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    if (!asan.isEmpty()) asan += QLatin1Char(':');
    env.insert(QStringLiteral("ASAN_OPTIONS"), asan + QStringLiteral("verify_asan_link_order=0"));
}
