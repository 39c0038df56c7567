#include "platform/keychain_secret_store.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Every file under `dir` that holds `text`, and how many files there are.
QStringList filesUnder(const QString& dir) {
    QStringList found;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) found << it.next();
    return found;
}

// The tests' session bus has no Secret Service: the store says so, and keeps nothing in a file
// of its own instead.
TEST(KeychainSecretStore, WithoutASecretServiceEveryCallSaysThereIsNoStore) {
    if (!qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").contains(QStringLiteral("empty-bus")))
        GTEST_SKIP() << "needs the test services' bus without a secret store";
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    KeychainSecretStore store;
    const QString key = QStringLiteral("calendar someone https://cal.example.org/");
    const SecretAnswer written = store.write(key, QStringLiteral("never-kept-pw"));
    const SecretAnswer read = store.read(key);
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    EXPECT_EQ(written.outcome, SecretAnswer::Outcome::NoStore) << written.why.toStdString();
    EXPECT_NE(read.outcome, SecretAnswer::Outcome::Done);
    EXPECT_TRUE(read.secret.isEmpty());
    EXPECT_TRUE(filesUnder(home.path()).isEmpty())
        << filesUnder(home.path()).join(QLatin1Char(' ')).toStdString();
}

}  // namespace
