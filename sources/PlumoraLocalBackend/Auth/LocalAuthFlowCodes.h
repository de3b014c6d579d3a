#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace plumora {

class LocalBackendStore;

// The single-use codes a provider sign-in sends back to the program, each bound to the S256
// challenge of the verifier the program keeps. Stored as digests. Main thread.
class LocalAuthFlowCodes
{
public:
    explicit LocalAuthFlowCodes(LocalBackendStore& store);

    QString issue(const QString& userId, const QString& codeChallenge, const QDateTime& now);

    struct Pending
    {
        QString userId;
        QString codeChallenge;
    };
    // The code's user and challenge, removing it whatever comes next; none for an unknown or
    // outdated code.
    std::optional<Pending> take(const QString& code, const QDateTime& now);

private:
    LocalBackendStore& m_store;
};

} // namespace plumora
