#include "PlumoraApp/Settings/AppStatusModel.h"

#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/Published.h"
#include "PlumoraServices/Updater/PlumoraUpdater.h"

namespace plumora {

AppStatusModel::AppStatusModel(PlumoraDiagnosticsStore* diagnostics, QObject* parent)
    : QObject(parent), m_diagnostics(diagnostics)
{
}

void AppStatusModel::setStatusMessage(const QString& message)
{
    const QString previous = m_statusMessage;
    if (published::assignValue(m_statusMessage, message))
        Q_EMIT statusMessageChanged();
    didUpdateStatusMessage(previous);
}

void AppStatusModel::withdrawStatusMessage(const QString& message)
{
    if (m_statusMessage == message)
        setStatusMessage(QString());
}

void AppStatusModel::didUpdateStatusMessage(const QString& previous)
{
    // A cleared line says nothing worth a journal entry.
    if (m_statusMessage == previous || !m_diagnostics || m_statusMessage.trimmed().isEmpty())
        return;
    m_diagnostics->recordLocalOnly(PlumoraDiagnosticsLogLevel::info, QString::fromUtf8(statusCategory),
                                   m_statusMessage);
}

void AppStatusModel::setDiagnosticsRecoveryMessage(const std::optional<QString>& message)
{
    if (published::assignValue(m_diagnosticsRecoveryMessage, message))
        Q_EMIT diagnosticsRecoveryMessageChanged();
}

QVariant AppStatusModel::diagnosticsRecoveryMessageValue() const
{
    return m_diagnosticsRecoveryMessage ? QVariant(*m_diagnosticsRecoveryMessage) : QVariant();
}

void AppStatusModel::setDesktopNotice(const std::optional<QString>& notice)
{
    if (published::assignValue(m_desktopNotice, notice))
        Q_EMIT desktopNoticeChanged();
}

QVariant AppStatusModel::desktopNoticeValue() const
{
    return m_desktopNotice ? QVariant(*m_desktopNotice) : QVariant();
}

void AppStatusModel::setCanCheckForUpdates(bool canCheck)
{
    if (published::assignValue(m_canCheckForUpdates, canCheck))
        Q_EMIT canCheckForUpdatesChanged();
}

void AppStatusModel::setUpdateAvailability(const PlumoraUpdateAvailability& availability)
{
    if (published::assignValue(m_updateAvailability, availability))
        Q_EMIT updateAvailabilityChanged();
}

void AppStatusModel::applyUpdateAvailability(const PlumoraUpdateAvailability& availability)
{
    setUpdateAvailability(availability);
    using Kind = PlumoraUpdateAvailability::Kind;
    switch (availability.kind) {
    case Kind::checking:
        if (availability.userInitiated)
            setStatusMessage(QStringLiteral("Checking for updates…"));
        break;
    case Kind::noUpdate:
        if (availability.userInitiated)
            setStatusMessage(QStringLiteral("Fablewisp is up to date"));
        break;
    case Kind::available:
        setStatusMessage(QStringLiteral("Update available: Fablewisp ") + availability.version);
        break;
    case Kind::readyToInstall:
        setStatusMessage(QStringLiteral("Fablewisp ") + availability.version +
                         QStringLiteral(" is ready to install"));
        break;
    case Kind::error:
        if (availability.userInitiated)
            setStatusMessage(QStringLiteral("Update check failed: ") + availability.message);
        break;
    case Kind::idle:
        break;
    }
}

void AppStatusModel::bindUpdaterService(PlumoraUpdater& updater)
{
    // Queued like the updater's own run-loop delivery: a value published inside one of the
    // updater's calls reaches the model after that call has returned.
    connect(&updater, &PlumoraUpdater::availabilityChanged, this, &AppStatusModel::applyUpdateAvailability,
            Qt::QueuedConnection);
    connect(&updater, &PlumoraUpdater::canCheckForUpdatesChanged, this,
            &AppStatusModel::setCanCheckForUpdates, Qt::QueuedConnection);
    applyUpdateAvailability(updater.availability());
    setCanCheckForUpdates(updater.canCheckForUpdates());
}

void AppStatusModel::setBugReportSubmitting(bool submitting)
{
    if (published::assignValue(m_bugReportSubmitting, submitting))
        Q_EMIT bugReportSubmittingChanged();
}

void AppStatusModel::setBugReportSubmitError(const std::optional<QString>& error)
{
    if (published::assignValue(m_bugReportSubmitError, error))
        Q_EMIT bugReportSubmitErrorChanged();
}

void AppStatusModel::setBugReportAttachmentData(const std::optional<QByteArray>& data)
{
    if (published::assignValue(m_bugReportAttachmentData, data))
        Q_EMIT bugReportAttachmentDataChanged();
}

void AppStatusModel::setBugReportAttachmentName(const std::optional<QString>& name)
{
    if (published::assignValue(m_bugReportAttachmentName, name))
        Q_EMIT bugReportAttachmentNameChanged();
}

void AppStatusModel::setBugReportPasteHint(const std::optional<QString>& hint)
{
    if (published::assignValue(m_bugReportPasteHint, hint))
        Q_EMIT bugReportPasteHintChanged();
}

} // namespace plumora
