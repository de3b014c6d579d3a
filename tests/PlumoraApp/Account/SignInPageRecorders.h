#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace plumora::testing {

// Stands in for the account part behind the sign-in page: records each operation a press asks
// for, in order ("submit", "mode:createAccount", "oauth:google", "web3", "anotherMethod").
class RecordingAccount final : public QObject
{
    Q_OBJECT

public:
    QStringList calls;

    Q_INVOKABLE void submitProfileAuthentication() { calls << QStringLiteral("submit"); }
    Q_INVOKABLE void setProfileAuthMode(const QString& mode) { calls << QStringLiteral("mode:") + mode; }
    Q_INVOKABLE void chooseAnotherProfileLoginMethod() { calls << QStringLiteral("anotherMethod"); }
    Q_INVOKABLE void startOAuthProfileAuthentication(const QString& provider)
    {
        calls << QStringLiteral("oauth:") + provider;
    }
    Q_INVOKABLE void startWeb3ProfileAuthentication() { calls << QStringLiteral("web3"); }
};

// Stands in for the panel's handling of Return in a form field.
class RecordingFieldSubmitter final : public QObject
{
    Q_OBJECT

public:
    QStringList fields;

    Q_INVOKABLE void handleProfileFieldSubmit(const QString& field) { fields << field; }
};

} // namespace plumora::testing
