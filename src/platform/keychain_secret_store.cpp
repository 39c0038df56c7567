#include "platform/keychain_secret_store.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace {

// The service under which the secrets are listed in the desktop's password manager.
const QString kService = QStringLiteral("Pellory");

// Runs a job to its end on this thread's own loop and says how it went.
SecretAnswer run(QKeychain::Job& job) {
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
