#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace plumora::testing {

// Stands in for the account part behind the sign-in page: records each request the page makes,
// in order ("submit", "mode:createAccount", "oauth:google", "web3", "anotherMethod").
class RecordingAccount final : public QObject
{
    Q_OBJECT

public:
    QStringList calls;

    // Follows the requests of a loaded sign-in page.
    void listenTo(QObject* page)
    {
        connect(page, SIGNAL(submitRequested()), this, SLOT(submitProfileAuthentication()));
        connect(page, SIGNAL(modeRequested(QString)), this, SLOT(setProfileAuthMode(QString)));
        connect(page, SIGNAL(oauthRequested(QString)), this, SLOT(startOAuthProfileAuthentication(QString)));
        connect(page, SIGNAL(web3Requested()), this, SLOT(startWeb3ProfileAuthentication()));
        connect(page, SIGNAL(anotherMethodRequested()), this, SLOT(chooseAnotherProfileLoginMethod()));
    }

public Q_SLOTS:
    void submitProfileAuthentication() { calls << QStringLiteral("submit"); }
    void setProfileAuthMode(const QString& mode) { calls << QStringLiteral("mode:") + mode; }
    void chooseAnotherProfileLoginMethod() { calls << QStringLiteral("anotherMethod"); }
    void startOAuthProfileAuthentication(const QString& provider)
    {
        calls << QStringLiteral("oauth:") + provider;
    }
    void startWeb3ProfileAuthentication() { calls << QStringLiteral("web3"); }
};

// Stands in for the panel's handling of Return in a form field.
class RecordingFieldSubmitter final : public QObject
{
    Q_OBJECT

public:
    QStringList fields;

    void listenTo(QObject* page)
    {
        connect(page, SIGNAL(fieldSubmitted(QString)), this, SLOT(handleProfileFieldSubmit(QString)));
    }

public Q_SLOTS:
    void handleProfileFieldSubmit(const QString& field) { fields << field; }
};

} // namespace plumora::testing
