#pragma once

#include "PlumoraApp/Account/ProfileAuthController.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace plumora::testing {

// Stands in for the account part behind the sign-in page: records each operation a press asks
// for, in order ("submit", "mode:createAccount", "oauth:google", "web3", "anotherMethod").
class RecordingAccount final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(plumora::ProfileAuthController* profileAuth READ profileAuth CONSTANT)
    Q_PROPERTY(bool web3AuthEnabled MEMBER web3AuthEnabled CONSTANT)
    Q_PROPERTY(QUrl web3LinkURL MEMBER web3LinkURL CONSTANT)

public:
    QStringList calls;
    ProfileAuthController auth;
    bool web3AuthEnabled = false;
    QUrl web3LinkURL;

    ProfileAuthController* profileAuth() { return &auth; }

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

// The application model as a route page reads it: the account part, the access part's
// `isAuthenticated` and the menu's lifecycle.
class FakeRouteModel final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* account READ account CONSTANT)
    Q_PROPERTY(QObject* access READ access CONSTANT)
    Q_PROPERTY(QObject* lifecycle READ lifecycle CONSTANT)
    Q_PROPERTY(bool isAuthenticated MEMBER isAuthenticated NOTIFY isAuthenticatedChanged)

public:
    RecordingAccount recordingAccount;
    RecordingFieldSubmitter submitter;
    bool isAuthenticated = false;

    QObject* account() { return &recordingAccount; }
    // The access part and the menu are this object too: one holds `isAuthenticated`, the other
    // `lifecycle`.
    QObject* access() { return this; }
    QObject* lifecycle() { return &submitter; }

    void setAuthenticated(bool authenticated)
    {
        isAuthenticated = authenticated;
        Q_EMIT isAuthenticatedChanged();
    }

Q_SIGNALS:
    void isAuthenticatedChanged();
};

} // namespace plumora::testing
