#pragma once

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace plumora {

class LocalBackendStore;

// One token as the database keeps it: never the token itself, only its SHA-256.
struct LocalVoiceAgentTokenRow
{
    QString userId;
    QString companionId;
    bool isOnboarding = false;
    QDateTime expiresAt;
};

// The voice agent's conversation tokens: 32 random bytes each, bound to one caller and one
// companion, kept as a hash, valid for `lifetime` and at most `maxUnspentPerUser` at once per
// user (a new one pushes out that user's oldest).
class LocalVoiceAgentTokens
{
public:
    static constexpr std::chrono::seconds lifetime{600};
    static constexpr int maxUnspentPerUser = 4;

    explicit LocalVoiceAgentTokens(LocalBackendStore& store);

    // A new token (base64url text) for the caller and companion; expired tokens go first.
    // Throws LocalStoreError when the database refuses.
    QString issue(const QString& userId, const QString& companionId, bool isOnboarding, const QDateTime& now);
    // The user's tokens still unspent at `now`, oldest first.
    std::vector<LocalVoiceAgentTokenRow> unspent(const QString& userId, const QDateTime& now) const;
    // Spends `token`: what it was bound to when it is known and unexpired at `now`, after which
    // it is gone; none otherwise (a spent, expired or made-up token). Throws LocalStoreError.
    std::optional<LocalVoiceAgentTokenRow> spend(const QString& token, const QDateTime& now);

    static QString hashOf(const QString& token);

private:
    LocalBackendStore& m_store;
};

} // namespace plumora
