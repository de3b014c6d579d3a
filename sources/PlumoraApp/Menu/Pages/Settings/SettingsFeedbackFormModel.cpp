#include "PlumoraApp/Menu/Pages/Settings/SettingsFeedbackFormModel.h"

#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/BugReportController.h"

#include <QKeyEvent>

namespace plumora {

using PlumoraMenuSurface::SettingsAccordionSection;

SettingsFeedbackFormModel::SettingsFeedbackFormModel(const SettingsFeedbackFormSources& sources,
                                                     QObject* parent)
    : QObject(parent), m_sources(sources)
{
    MenuSurfaceState& state = m_sources.surfaceState;
    AppStatusModel& status = m_sources.status;
    connect(&state, &MenuSurfaceState::bugReportTextChanged, this, [this] {
        Q_EMIT textChanged();
        Q_EMIT canSubmitChanged();
    });
    connect(&state, &MenuSurfaceState::bugReportSubmittedChanged, this,
            &SettingsFeedbackFormModel::submittedChanged);
    connect(&state, &MenuSurfaceState::settingsExpandedSectionChanged, this,
            &SettingsFeedbackFormModel::syncPasteMonitor);
    connect(&status, &AppStatusModel::bugReportSubmittingChanged, this,
            &SettingsFeedbackFormModel::canSubmitChanged);
    connect(&status, &AppStatusModel::bugReportAttachmentNameChanged, this,
            &SettingsFeedbackFormModel::attachmentChanged);
    connect(&status, &AppStatusModel::bugReportSubmitErrorChanged, this,
            &SettingsFeedbackFormModel::submitErrorChanged);
    connect(&status, &AppStatusModel::bugReportPasteHintChanged, this,
            &SettingsFeedbackFormModel::pasteHintChanged);
    connect(&m_sources.menu, &MenuRoutingModel::menuPresentedChanged, this,
            &SettingsFeedbackFormModel::menuPresentedChanged);
    connect(&m_sources.bugReport, &BugReportController::bugReportFinished, this, [this](bool sent) {
        if (sent)
            m_sources.surfaceState.setBugReportSubmitted(true);
    });
}

SettingsFeedbackFormModel::~SettingsFeedbackFormModel()
{
    removePasteMonitor();
}

QString SettingsFeedbackFormModel::text() const
{
    return m_sources.surfaceState.bugReportText();
}

void SettingsFeedbackFormModel::setText(const QString& text)
{
    m_sources.surfaceState.setBugReportText(text);
}

bool SettingsFeedbackFormModel::textPresent() const
{
    return !text().trimmed().isEmpty();
}

bool SettingsFeedbackFormModel::canSubmit() const
{
    return textPresent() && !m_sources.status.bugReportSubmitting();
}

bool SettingsFeedbackFormModel::submitted() const
{
    return m_sources.surfaceState.bugReportSubmitted();
}

QString SettingsFeedbackFormModel::attachmentName() const
{
    return m_sources.status.bugReportAttachmentName().value_or(QString());
}

QString SettingsFeedbackFormModel::submitError() const
{
    return m_sources.status.bugReportSubmitError().value_or(QString());
}

QString SettingsFeedbackFormModel::destination() const
{
    return m_sources.bugReport.destinationSentence();
}

QString SettingsFeedbackFormModel::pasteHint() const
{
    return m_sources.status.bugReportPasteHint().value_or(QString());
}

void SettingsFeedbackFormModel::submit()
{
    if (!canSubmit())
        return;
    m_sources.bugReport.sendBugReport(text());
}

void SettingsFeedbackFormModel::pickImage()
{
    m_sources.surfaceState.setBugReportAttachmentImporterPresented(true);
}

void SettingsFeedbackFormModel::removeAttachment()
{
    AppStatusModel& status = m_sources.status;
    status.setBugReportAttachmentData(std::nullopt);
    status.setBugReportAttachmentName(std::nullopt);
    status.setBugReportPasteHint(std::nullopt);
}

void SettingsFeedbackFormModel::watchPastesIn(QWindow* window)
{
    m_window = window;
    syncPasteMonitor();
}

void SettingsFeedbackFormModel::stopWatchingPastes()
{
    m_window = nullptr;
    removePasteMonitor();
}

bool SettingsFeedbackFormModel::formLive() const
{
    return m_sources.menu.menuPresented() &&
           m_sources.surfaceState.settingsExpandedSection() == SettingsAccordionSection::bugReport;
}

void SettingsFeedbackFormModel::syncPasteMonitor()
{
    if (!formLive() || !m_window) {
        removePasteMonitor();
        return;
    }
    if (m_watched == m_window)
        return;
    removePasteMonitor();
    m_watched = m_window;
    m_watched->installEventFilter(this);
}

void SettingsFeedbackFormModel::removePasteMonitor()
{
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = nullptr;
}

void SettingsFeedbackFormModel::menuPresentedChanged()
{
    syncPasteMonitor();
    if (m_sources.menu.menuPresented())
        return;
    m_sources.status.setBugReportSubmitError(std::nullopt);
    m_sources.status.setBugReportPasteHint(std::nullopt);
}

bool SettingsFeedbackFormModel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !formLive())
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl+V whatever else is held; a paste with no image on the clipboard goes on as text.
    if (key->key() != Qt::Key_V || !key->modifiers().testFlag(Qt::ControlModifier))
        return QObject::eventFilter(watched, event);
    return m_sources.bugReport.attachFeedbackImageFromClipboard();
}

} // namespace plumora
