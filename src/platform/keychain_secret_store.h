#pragma once
#include "core/base/secret_store.h"

// The desktop's secret store through qtkeychain (the Secret Service on Linux desktops). Never
// falls back to a file: without a store every call answers NoStore.
class KeychainSecretStore final : public SecretStore {
public:
    SecretAnswer read(const QString& key) override;
    SecretAnswer write(const QString& key, const QString& secret) override;
    SecretAnswer remove(const QString& key) override;
};
