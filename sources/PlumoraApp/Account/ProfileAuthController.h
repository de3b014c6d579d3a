#pragma once

#include "PlumoraApp/Access/AccessPorts.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

namespace plumora {

// The sign-in sheet's state: which form shows, what the user typed, which request runs and the
// status line. The sign-in flows write it and the sign-in page reads it; it has no behaviour of
// its own. The first ten values notify on a real change only; the request bookkeeping (watchdog,
// request ID, load generation) notifies nobody. In QML an absent optional text is "".
class ProfileAuthController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The form shown: "signIn" or "createAccount".
    Q_PROPERTY(QString mode READ modeName NOTIFY modeChanged)
    // An account request runs (e-mail sign-in or creation, a provider or wallet request, a sign-out).
    Q_PROPERTY(bool pending READ pending NOTIFY pendingChanged)
    // The provider whose sign-in or link waits on the browser ("google", "web3"); "" for none.
    Q_PROPERTY(
        QString pendingOAuthProviderID READ pendingOAuthProviderIDText NOTIFY pendingOAuthProviderIDChanged)
    // A profile picture upload runs.
    Q_PROPERTY(bool avatarUploadPending READ avatarUploadPending NOTIFY avatarUploadPendingChanged)
    // A wallet request runs; the buttons treat it like `pending`.
    Q_PROPERTY(bool walletPending READ walletPending NOTIFY walletPendingChanged)
    // A display-name update runs.
    Q_PROPERTY(bool updatePending READ updatePending NOTIFY updatePendingChanged)
    // The status or error line of the page; "" for none.
    Q_PROPERTY(QString statusMessage READ statusMessageText NOTIFY statusMessageChanged)
    // The form's fields, written back by the page's text fields.
    Q_PROPERTY(QString displayNameDraft READ displayNameDraft WRITE setDisplayNameDraft NOTIFY
                   displayNameDraftChanged)
    Q_PROPERTY(QString emailDraft READ emailDraft WRITE setEmailDraft NOTIFY emailDraftChanged)
    Q_PROPERTY(QString passwordDraft READ passwordDraft WRITE setPasswordDraft NOTIFY passwordDraftChanged)

public:
    explicit ProfileAuthController(QObject* parent = nullptr);
    ~ProfileAuthController() override;

    PlumoraProfileAuthMode mode() const { return m_mode; }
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

    const QString& displayNameDraft() const { return m_displayNameDraft; }
    void setDisplayNameDraft(const QString& draft);
    const QString& emailDraft() const { return m_emailDraft; }
    void setEmailDraft(const QString& draft);
    const QString& passwordDraft() const { return m_passwordDraft; }
    void setPasswordDraft(const QString& draft);

    // Request bookkeeping. A running request is known by its ID; a late result or watchdog of an
    // older request compares its ID with `activeRequestID` and changes nothing.
    const TaskHandle& watchdogTask() const { return m_watchdogTask; }
    void setWatchdogTask(TaskHandle task) { m_watchdogTask = std::move(task); }
    const std::optional<QUuid>& activeRequestID() const { return m_activeRequestID; }
    void setActiveRequestID(const std::optional<QUuid>& requestID) { m_activeRequestID = requestID; }

    // Counter of profile loads and account changes. It only grows: a step that resumes later
    // compares the value it started under with the current one and drops its result on a change.
    std::uint64_t loadGeneration() const { return m_loadGeneration; }
    // Moves the counter on and answers the new value.
    std::uint64_t advanceLoadGeneration() { return ++m_loadGeneration; }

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
    QString modeName() const { return rawValue(m_mode); }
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
    std::uint64_t m_loadGeneration = 0;
};

} // namespace plumora
