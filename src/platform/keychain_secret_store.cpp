#include "platform/keychain_secret_store.h"

#include <qt6keychain/keychain.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>

namespace {

// The service under which the secrets are listed in the desktop's password manager.
const QString kService = QStringLiteral("Pellory");

// The services qtkeychain keeps secrets with on Linux desktops: the Secret Service (GNOME's
// keyring, KeePassXC, newer KWallets) and KWallet.
const char* const kStoreServices[] = {"org.freedesktop.secrets", "org.kde.kwalletd6",
                                      "org.kde.kwalletd5"};

// Whether one of them runs or can be started on the session bus. Without one, libsecret only
// reports an error of its own, which is no reason to tell the user about.
bool storeOnBus() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    if (!bus) return false;
    const QStringList startable = bus->activatableServiceNames().value();
    for (const char* name : kStoreServices) {
        const QString service = QString::fromLatin1(name);
        if (bus->isServiceRegistered(service).value() || startable.contains(service)) return true;
    }
    return false;
}

// Runs a job to its end on this thread's own loop and says how it went.
SecretAnswer run(QKeychain::Job& job) {
    if (!storeOnBus()) return {SecretAnswer::Outcome::NoStore, {}, QStringLiteral("no store")};
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    SecretAnswer a;
    switch (job.error()) {
        case QKeychain::NoError:
            a.outcome = SecretAnswer::Outcome::Done;
            break;
        case QKeychain::EntryNotFound:
            a.outcome = SecretAnswer::Outcome::NotFound;
            break;
        case QKeychain::NoBackendAvailable:
        case QKeychain::NotImplemented:
            a.outcome = SecretAnswer::Outcome::NoStore;
            a.why = job.errorString();
            break;
        default:
            a.outcome = SecretAnswer::Outcome::Failed;
            a.why = job.errorString();
            break;
    }
    return a;
}

}  // namespace

SecretAnswer KeychainSecretStore::read(const QString& key) {
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(key);
    SecretAnswer a = run(job);
    if (a.outcome == SecretAnswer::Outcome::Done) a.secret = job.textData();
    return a;
}

SecretAnswer KeychainSecretStore::write(const QString& key, const QString& secret) {
    QKeychain::WritePasswordJob job(kService);
    job.setKey(key);
    job.setTextData(secret);
    return run(job);
}

SecretAnswer KeychainSecretStore::remove(const QString& key) {
    QKeychain::DeletePasswordJob job(kService);
    job.setKey(key);
    return run(job);
}
