#pragma once

#include "PlumoraApp/Settings/StatusLine.h"
#include "PlumoraServices/Updater/PlumoraUpdateAvailability.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

class PlumoraDiagnosticsStore;
class PlumoraUpdater;

// The status line, the updater's state as the panel shows it, and the bug report's form state.
// Every change of the status line goes to the local diagnostics journal only: it may carry names,
// window titles and error texts, so it never reaches error reporting.
class AppStatusModel : public QObject, public StatusLine
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // One-line outcome of the last user-visible action.
    Q_PROPERTY(QString statusMessage READ statusMessage WRITE setStatusMessage NOTIFY statusMessageChanged)
    // The notice after the journal recovered an unclean exit; undefined when there is none.
    Q_PROPERTY(QVariant diagnosticsRecoveryMessage READ diagnosticsRecoveryMessageValue NOTIFY
                   diagnosticsRecoveryMessageChanged)
    // What the desktop lacks for the companion to show (no compositing manager, say), with what
    // to install; undefined while nothing is missing. It stays until the desktop has it.
    Q_PROPERTY(QVariant desktopNotice READ desktopNoticeValue NOTIFY desktopNoticeChanged)
    // The software-update state mirrored from the updater.
    Q_PROPERTY(plumora::PlumoraUpdateAvailability updateAvailability READ updateAvailability NOTIFY
                   updateAvailabilityChanged)
    // The updater accepts a check now.
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)
    // A bug report is being sent.
    Q_PROPERTY(bool bugReportSubmitting READ bugReportSubmitting WRITE setBugReportSubmitting NOTIFY
                   bugReportSubmittingChanged)

public:
    static constexpr auto initialStatusMessage = "Bootstrapping Fablewisp...";
    static constexpr auto statusCategory = "status";

    // `diagnostics` (may be null) receives the status line's changes; it outlives the part.
    explicit AppStatusModel(PlumoraDiagnosticsStore* diagnostics, QObject* parent = nullptr);

    const QString& statusMessage() const { return m_statusMessage; }
    void setStatusMessage(const QString& message) override;
    // Clears the line when it still reads `message`, whose cause has ended; a later line stays.
    void withdrawStatusMessage(const QString& message);

    const std::optional<QString>& diagnosticsRecoveryMessage() const { return m_diagnosticsRecoveryMessage; }
    void setDiagnosticsRecoveryMessage(const std::optional<QString>& message);

    const std::optional<QString>& desktopNotice() const { return m_desktopNotice; }
    void setDesktopNotice(const std::optional<QString>& notice);

    const PlumoraUpdateAvailability& updateAvailability() const { return m_updateAvailability; }
    bool canCheckForUpdates() const { return m_canCheckForUpdates; }
    void setCanCheckForUpdates(bool canCheck);
    // Stores the updater's state and sets the status line that goes with it.
    void applyUpdateAvailability(const PlumoraUpdateAvailability& availability);
    // Stores the state without a status line (the developer tab's fake update).
    void setUpdateAvailability(const PlumoraUpdateAvailability& availability);
    // Follows the updater's published state for as long as this part lives (both subscriptions
    // end with it), starting from its current state.
    void bindUpdaterService(PlumoraUpdater& updater);

    bool bugReportSubmitting() const { return m_bugReportSubmitting; }
    void setBugReportSubmitting(bool submitting);
    // The error line of the last failed bug report.
    const std::optional<QString>& bugReportSubmitError() const { return m_bugReportSubmitError; }
    void setBugReportSubmitError(const std::optional<QString>& error);
    // The image attached to the bug report, and its file name.
    const std::optional<QByteArray>& bugReportAttachmentData() const { return m_bugReportAttachmentData; }
    void setBugReportAttachmentData(const std::optional<QByteArray>& data);
    const std::optional<QString>& bugReportAttachmentName() const { return m_bugReportAttachmentName; }
    void setBugReportAttachmentName(const std::optional<QString>& name);
    // The hint shown after pasting into the report.
    const std::optional<QString>& bugReportPasteHint() const { return m_bugReportPasteHint; }
    void setBugReportPasteHint(const std::optional<QString>& hint);

Q_SIGNALS:
    void statusMessageChanged();
    void diagnosticsRecoveryMessageChanged();
    void desktopNoticeChanged();
    void updateAvailabilityChanged();
    void canCheckForUpdatesChanged();
    void bugReportSubmittingChanged();
    void bugReportSubmitErrorChanged();
    void bugReportAttachmentDataChanged();
    void bugReportAttachmentNameChanged();
    void bugReportPasteHintChanged();

private:
    QVariant diagnosticsRecoveryMessageValue() const;
    QVariant desktopNoticeValue() const;
    void didUpdateStatusMessage(const QString& previous);

    PlumoraDiagnosticsStore* const m_diagnostics;
    QString m_statusMessage = QString::fromUtf8(initialStatusMessage);
    std::optional<QString> m_diagnosticsRecoveryMessage;
    std::optional<QString> m_desktopNotice;
    PlumoraUpdateAvailability m_updateAvailability;
    bool m_canCheckForUpdates = false;
    bool m_bugReportSubmitting = false;
    std::optional<QString> m_bugReportSubmitError;
    std::optional<QByteArray> m_bugReportAttachmentData;
    std::optional<QString> m_bugReportAttachmentName;
    std::optional<QString> m_bugReportPasteHint;
};

} // namespace plumora
