#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace plumora {

class LocalBackendStore;

// Sign-in sessions and their refresh tokens. Each refresh hands out a new token and retires the
// one used; a retired token used again means it leaked (or two refreshes raced), so the whole
// session ends, as the hosted service does. Tokens are stored as digests only. Main thread.
class LocalAuthSessions
{
public:
    explicit LocalAuthSessions(LocalBackendStore& store);

    struct Grant
    {
        QString userId;
        QString sessionId;
        QString refreshToken;
    };
    // A new session for the user, with its first refresh token.
    Grant open(const QString& userId, const QDateTime& now);

    enum class Refusal { notFound, alreadyUsed };
    struct Rotation
    {
        std::optional<Grant> grant; // set when the token was live
        Refusal refusal = Refusal::notFound;
    };
    // Trades a live refresh token for the next one of its session. A token used before ends
    // its session (every token of it refused from now on).
    Rotation rotate(const QString& refreshToken, const QDateTime& now);

    // Whether the session exists and belongs to the user.
    bool isLive(const QString& sessionId, const QString& userId) const;
    void end(const QString& sessionId);
    void endEveryOf(const QString& userId);
    void endOthersOf(const QString& userId, const QString& keptSessionId);

    // Refresh tokens handed out and not yet used, over every session.
    int liveRefreshTokens() const;

private:
    QString addRefreshToken(const QString& sessionId, const QDateTime& now);

    LocalBackendStore& m_store;
};

} // namespace plumora
