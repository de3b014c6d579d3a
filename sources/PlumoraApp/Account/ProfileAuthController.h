#pragma once

#include "PlumoraApp/Access/AccessPorts.h"
#include "PlumoraApp/Account/ProfileAuthRequestKind.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

namespace plumora {

// The sign-in page's state and the bookkeeping of the one account request that runs: which
// form shows, what the user typed, what is pending and the page's status line. The account
// part writes it; the sign-in page reads it and writes the drafts.
class ProfileAuthController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The form shown: "signIn" or "createAccount".
    Q_PROPERTY(QString mode READ modeName NOTIFY modeChanged)
    // An account request runs: e-mail sign-in or sign-up, a provider or wallet sign-in, a sign-out.
    Q_PROPERTY(bool pending READ pending NOTIFY pendingChanged)
    // The provider id ("google", "web3", ...) of the browser sign-in that runs; empty when none.
    Q_PROPERTY(
        QString pendingOAuthProviderID READ pendingOAuthProviderIDText NOTIFY pendingOAuthProviderIDChanged)
    // A profile photo upload runs.
    Q_PROPERTY(bool avatarUploadPending READ avatarUploadPending NOTIFY avatarUploadPendingChanged)
    // A wallet request runs (blocks the other sign-ins).
    Q_PROPERTY(bool walletPending READ walletPending NOTIFY walletPendingChanged)
    // A display-name update runs.
    Q_PROPERTY(bool updatePending READ updatePending NOTIFY updatePendingChanged)
    // The page's status or error line; empty when there is none.
    Q_PROPERTY(QString statusMessage READ statusMessageText NOTIFY statusMessageChanged)
    Q_PROPERTY(bool hasStatusMessage READ hasStatusMessage NOTIFY statusMessageChanged)
    // The form's fields, bound both ways to the page's text fields.
    Q_PROPERTY(QString displayNameDraft READ displayNameDraft WRITE setDisplayNameDraft NOTIFY
                   displayNameDraftChanged)
    Q_PROPERTY(QString emailDraft READ emailDraft WRITE setEmailDraft NOTIFY emailDraftChanged)
    Q_PROPERTY(QString passwordDraft READ passwordDraft WRITE setPasswordDraft NOTIFY passwordDraftChanged)

public:
    explicit ProfileAuthController(QObject* parent = nullptr);
    ~ProfileAuthController() override;

    PlumoraProfileAuthMode mode() const { return m_mode; }
    QString modeName() const { return rawValue(m_mode); }
    // Only the mode; the account part's setProfileAuthMode also clears the status and resets the
    // display name.
    void setMode(PlumoraProfileAuthMode mode);

    bool pending() const { return m_pending; }
    void setPending(bool pending);
    const std::optional<QString>& pendingOAuthProviderID() const { return m_pendingOAuthProviderID; }
    void setPendingOAuthProviderID(const std::optional<QString>& providerID);
    bool avatarUploadPending() const { return m_avatarUploadPending; }
    void setAvatarUploadPending(bool pending);
    bool walletPending() const { return m_walletPending; }
    void setWalletPending(bool pending);
    bool updatePending() const { return m_updatePending; }
    void setUpdatePending(bool pending);

    const std::optional<QString>& statusMessage() const { return m_statusMessage; }
    void setStatusMessage(const std::optional<QString>& message);
    bool hasStatusMessage() const { return m_statusMessage.has_value(); }

    const QString& displayNameDraft() const { return m_displayNameDraft; }
    const QString& emailDraft() const { return m_emailDraft; }
    const QString& passwordDraft() const { return m_passwordDraft; }
    void setDisplayNameDraft(const QString& draft);
    void setEmailDraft(const QString& draft);
    void setPasswordDraft(const QString& draft);

    // Bookkeeping of the running request; nobody observes it.
    const std::optional<QUuid>& activeRequestID() const { return m_activeRequestID; }
    const std::optional<ProfileAuthRequestKind>& activeRequestKind() const { return m_activeRequestKind; }
    void setActiveRequest(const std::optional<QUuid>& id, const std::optional<ProfileAuthRequestKind>& kind)
    {
        m_activeRequestID = id;
        m_activeRequestKind = kind;
    }
    TaskHandle& watchdogTask() { return m_watchdogTask; }
    // Counter of profile loads and account changes; an asynchronous step that started under an
    // older value drops its result.
    std::uint64_t loadGeneration() const { return m_loadGeneration; }
    std::uint64_t incrementLoadGeneration() { return ++m_loadGeneration; }
    bool isCurrentLoadGeneration(std::uint64_t generation) const { return m_loadGeneration == generation; }

Q_SIGNALS:
    void modeChanged();
    void pendingChanged();
    void pendingOAuthProviderIDChanged();
    void avatarUploadPendingChanged();
    void walletPendingChanged();
    void updatePendingChanged();
    void statusMessageChanged();
    void displayNameDraftChanged();
    void emailDraftChanged();
    void passwordDraftChanged();

private:
    QString pendingOAuthProviderIDText() const { return m_pendingOAuthProviderID.value_or(QString()); }
    QString statusMessageText() const { return m_statusMessage.value_or(QString()); }

    PlumoraProfileAuthMode m_mode = PlumoraProfileAuthMode::signIn;
    bool m_pending = false;
    std::optional<QString> m_pendingOAuthProviderID;
    bool m_avatarUploadPending = false;
    bool m_walletPending = false;
    bool m_updatePending = false;
    std::optional<QString> m_statusMessage;
    QString m_displayNameDraft;
    QString m_emailDraft;
    QString m_passwordDraft;
    TaskHandle m_watchdogTask;
    std::optional<QUuid> m_activeRequestID;
    std::optional<ProfileAuthRequestKind> m_activeRequestKind;
    std::uint64_t m_loadGeneration = 0;
};

} // namespace plumora
