/*
 * Keeps secrets in a map behind one mutex, so calls from several threads take turns. While
 * `outcome` is set, reads and writes answer with it before they reach the map.
 */
#pragma once
#include <QString>
#include <map>
#include <mutex>
#include <optional>

#include "core/base/secret_store.h"

// A secret store kept in memory, or one that answers every call with `outcome`.
class FakeSecretStore final : public SecretStore {
public:
    // The lock covers the methods, not a test's assignment to this field, so set it before other
    // threads use the store.
    std::optional<SecretAnswer::Outcome> outcome;  // none: a working store
    SecretAnswer read(const QString& key) override {
        const std::lock_guard<std::mutex> hold(m_lock);
        if (outcome) return {*outcome, {}, QStringLiteral("refused")};
        const auto found = m_secrets.find(key);
        // A missing key has its own outcome, which tells it apart from a stored empty secret.
        if (found == m_secrets.end()) return {SecretAnswer::Outcome::NotFound, {}, {}};
        return {SecretAnswer::Outcome::Done, found->second, {}};
    }
    SecretAnswer write(const QString& key, const QString& secret) override {
        const std::lock_guard<std::mutex> hold(m_lock);
        if (outcome) return {*outcome, {}, QStringLiteral("refused")};
        // A second write under the same key replaces the first secret.
        m_secrets[key] = secret;
        return {SecretAnswer::Outcome::Done, {}, {}};
    }
    SecretAnswer remove(const QString& key) override {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_secrets.erase(key);
        return {SecretAnswer::Outcome::Done, {}, {}};
    }
    // Returns a copy made under the lock.
    std::map<QString, QString> secrets() {
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_secrets;
    }

private:
    std::mutex m_lock;
    std::map<QString, QString> m_secrets;
};
