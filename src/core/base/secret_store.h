#pragma once
#include <QString>

// What asking the desktop's secret store gave.
struct SecretAnswer {
    enum class Outcome { Done, NotFound, NoStore, Failed };
    Outcome outcome = Outcome::Failed;
    QString secret;  // Done, for a read
    QString why;     // NoStore and Failed: what the store said, never the secret
};

// The desktop's store of secrets (passwords of calendars). Nothing given to it is ever written
// to a file or a log by us. The calls block; the adapter lives in the network module.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    virtual SecretAnswer read(const QString& key) = 0;
    virtual SecretAnswer write(const QString& key, const QString& secret) = 0;
    virtual SecretAnswer remove(const QString& key) = 0;
};
