#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Menu/MenuLogging.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuSurfaceLifecycle.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/MenuSurfaceHost.h"
#include "PlumoraAppSupport/Published.h"

#include <QFile>
#include <QFileInfo>

namespace plumora {

using PlumoraMenuSurface::FocusField;
using PlumoraMenuSurface::SettingsAccordionSection;

void MenuSurfaceLifecycle::handleMenuSurfaceAppear()
{
    if (!isAuthenticated())
        m_state.setSettingsExpandedSection(SettingsAccordionSection::user);
    if (m_ports.launchAtLogin)
        m_ports.launchAtLogin->refreshLaunchAtLoginState();
    scheduleFocusForCurrentRoute();
    applyRouteContentHeight();
    reportPreferredSize(m_state.chromeHeight(), m_state.tabContentHeight());
    if (m_host)
        m_host->menuSystemModalPresentationChanged(m_systemModalPresented);
}

void MenuSurfaceLifecycle::handleMenuSurfaceDisappear()
{
    if (m_host)
        m_host->menuSystemModalPresentationChanged(false);
}

void MenuSurfaceLifecycle::refreshSystemModalPresented()
{
    const bool presented = m_state.importerPresented() || m_access.appAccessOnboardingPresented() ||
                           m_friendGiftPresentationActive;
    if (!published::assignValue(m_systemModalPresented, presented))
        return;
    Q_EMIT systemModalPresentedChanged();
    if (m_host)
        m_host->menuSystemModalPresentationChanged(presented);
}

void MenuSurfaceLifecycle::setFriendGiftPresentationActive(bool active)
{
    m_friendGiftPresentationActive = active;
    refreshSystemModalPresented();
}

// --- Forms

void MenuSurfaceLifecycle::handleProfileFieldSubmit(const QString& field)
{
    if (const auto parsed = fromRawValue<FocusField>(field))
        handleProfileFieldSubmit(*parsed);
}

void MenuSurfaceLifecycle::handleProfileFieldSubmit(FocusField field)
{
    switch (field) {
    case FocusField::displayName:
        if (isAuthenticated()) {
            if (m_ports.signIn)
                m_ports.signIn->updateProfileDisplayName();
        } else {
            // The create-account form goes on to the e-mail field.
            m_state.setFocusedField(FocusField::email);
        }
        return;
    case FocusField::email:
        m_state.setFocusedField(FocusField::password);
        return;
    case FocusField::password:
        if (m_ports.signIn)
            m_ports.signIn->submitProfileAuthentication();
        return;
    case FocusField::friendUserID:
        if (m_ports.friends)
            m_ports.friends->queueFriendDraftAction();
        return;
    case FocusField::chat:
    case FocusField::friendChat:
    case FocusField::communityChat:
    case FocusField::bugReport:
        return;
    }
}

// --- File pickers

void MenuSurfaceLifecycle::restoreSharedMenuAfterSystemPicker()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_host)
                m_host->restoreMenuAfterSystemPicker();
        },
        Qt::QueuedConnection);
}

void MenuSurfaceLifecycle::handleAvatarImportResult(const QUrl& file)
{
    // A picker that hands back no file was closed without a choice.
    if (!file.isValid() || file.isEmpty()) {
        handleAvatarImportFailure(QString(), true);
        return;
    }
    restoreSharedMenuAfterSystemPicker();
    if (m_ports.signIn)
        m_ports.signIn->uploadProfileAvatar(file);
}

void MenuSurfaceLifecycle::handleAvatarImportFailure(const QString& message, bool cancelled)
{
    if (m_ports.signIn)
        m_ports.signIn->noteProfileAvatarImportFailure(message, cancelled);
    restoreSharedMenuAfterSystemPicker();
}

void MenuSurfaceLifecycle::handleBugReportAttachmentImportFailure()
{
    if (m_status)
        m_status->setStatusMessage(QString::fromUtf8(bugReportAttachmentFailureMessage));
    restoreSharedMenuAfterSystemPicker();
}

void MenuSurfaceLifecycle::handleBugReportAttachmentImportResult(const QList<QUrl>& files)
{
    restoreSharedMenuAfterSystemPicker();
    const auto clearAttachment = [this] {
        if (!m_status)
            return;
        m_status->setBugReportAttachmentData(std::nullopt);
        m_status->setBugReportAttachmentName(std::nullopt);
        m_status->setBugReportPasteHint(std::nullopt);
    };
    if (files.isEmpty()) {
        clearAttachment();
        return;
    }
    const QUrl& url = files.first();
    QFile file(url.isLocalFile() ? url.toLocalFile() : QString());
    if (!url.isLocalFile() || !file.open(QIODevice::ReadOnly)) {
        // An unreadable file clears the attachment without a message.
        qCInfo(lcMenu) << "the chosen feedback image could not be read:" << file.errorString();
        clearAttachment();
        return;
    }
    // Read whole into the report, so a huge file is refused before it is read; what was attached
    // before stays.
    if (file.size() > maximumBugReportAttachmentBytes) {
        qCInfo(lcMenu) << "the chosen feedback image is too large:" << file.size() << "bytes";
        if (m_status)
            m_status->setStatusMessage(QString::fromUtf8(bugReportAttachmentFailureMessage));
        return;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        qCInfo(lcMenu) << "the chosen feedback image could not be read:" << file.errorString();
        clearAttachment();
        return;
    }
    if (!m_status)
        return;
    m_status->setBugReportAttachmentData(std::move(bytes));
    m_status->setBugReportAttachmentName(QFileInfo(file.fileName()).fileName());
    m_status->setBugReportPasteHint(std::nullopt);
}

// --- The header's drag

void MenuSurfaceLifecycle::menuDragBegan(QPointF pointer)
{
    if (m_host)
        m_host->menuDragBegan(pointer);
}

void MenuSurfaceLifecycle::menuDragChanged(QPointF pointer)
{
    if (m_host)
        m_host->menuDragChanged(pointer);
}

void MenuSurfaceLifecycle::menuDragEnded(QPointF pointer)
{
    if (m_host)
        m_host->menuDragEnded(pointer);
}

void MenuSurfaceLifecycle::requestMenuReset()
{
    if (m_host)
        m_host->menuResetRequested();
}

} // namespace plumora
