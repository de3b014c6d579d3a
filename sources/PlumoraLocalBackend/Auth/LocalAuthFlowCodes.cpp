#include "PlumoraLocalBackend/Auth/LocalAuthFlowCodes.h"

#include "PlumoraLocalBackend/Auth/LocalAuthSecrets.h"
#include "PlumoraLocalBackend/Auth/LocalAuthSql.h"
#include "PlumoraLocalBackend/LocalBackendStore.h"

namespace plumora {

namespace {

// Long enough for a person to finish in the browser, short enough that a forgotten code dies.
constexpr qint64 flowCodeLifetimeSeconds = 10 * 60;

} // namespace

LocalAuthFlowCodes::LocalAuthFlowCodes(LocalBackendStore& store) : m_store(store) {}

QString LocalAuthFlowCodes::issue(const QString& userId, const QString& codeChallenge, const QDateTime& now)
{
    const QString code = LocalAuthSecrets::randomToken();
    m_store.write([&] {
        LocalAuthSql::run(m_store, QStringLiteral("DELETE FROM auth_flow_codes WHERE expires_at <= ?"),
                          {now.toSecsSinceEpoch()}, "drop outdated sign-in codes");
        LocalAuthSql::run(m_store,
                          QStringLiteral("INSERT INTO auth_flow_codes (code_hash, user_id, code_challenge, "
                                         "expires_at) VALUES (?, ?, ?, ?)"),
                          {LocalAuthSql::secretDigest(code), userId, codeChallenge,
                           now.toSecsSinceEpoch() + flowCodeLifetimeSeconds},
                          "add a sign-in code");
    });
    return code;
}

std::optional<LocalAuthFlowCodes::Pending> LocalAuthFlowCodes::take(const QString& code, const QDateTime& now)
{
    std::optional<Pending> pending;
    m_store.write([&] {
        const QString digest = LocalAuthSql::secretDigest(code);
        LocalStoreStatement found = LocalAuthSql::run(
            m_store,
            QStringLiteral(
                "SELECT user_id, code_challenge, expires_at FROM auth_flow_codes WHERE code_hash = ?"),
            {digest}, "find a sign-in code");
        if (!found.next())
            return;
        if (found.value(2).toLongLong() > now.toSecsSinceEpoch())
            pending = Pending{found.value(0).toString(), found.value(1).toString()};
        found.finish();
        LocalAuthSql::run(m_store, QStringLiteral("DELETE FROM auth_flow_codes WHERE code_hash = ?"),
                          {digest}, "use a sign-in code");
    });
    return pending;
}

} // namespace plumora
