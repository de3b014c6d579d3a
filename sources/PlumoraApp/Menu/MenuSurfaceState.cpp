#include "PlumoraApp/Menu/MenuSurfaceState.h"

#include "PlumoraAppSupport/Published.h"

#include <QStandardPaths>

namespace plumora {

using PlumoraMenuSurface::FocusField;
using PlumoraMenuSurface::SettingsAccordionSection;

namespace {
// QML passes an absent name as the empty string.
std::optional<QString> presentText(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}
} // namespace

MenuSurfaceState::MenuSurfaceState(RealtimeVoiceHotkeyChord voiceHotkeyChord, QObject* parent)
    : QObject(parent), m_voiceHotkeyChord(voiceHotkeyChord)
{
}

MenuSurfaceState::~MenuSurfaceState() = default;

void MenuSurfaceState::enterControlHover(const QString& controlID)
{
    setHoveredControlID(controlID);
}

void MenuSurfaceState::leaveControlHover(const QString& controlID)
{
    if (m_hoveredControlID == controlID)
        setHoveredControlID(std::nullopt);
}

void MenuSurfaceState::enterTabHover(const QString& tab)
{
    if (const auto parsed = fromRawValue<PlumoraMenuTab>(tab))
        setHoveredTab(*parsed);
}

void MenuSurfaceState::leaveTabHover(const QString& tab)
{
    const auto parsed = fromRawValue<PlumoraMenuTab>(tab);
    if (parsed && m_hoveredTab == parsed)
        setHoveredTab(std::nullopt);
}

void MenuSurfaceState::setHoveredTab(const std::optional<PlumoraMenuTab>& tab)
{
    if (published::assignValue(m_hoveredTab, tab))
        Q_EMIT hoveredTabChanged();
}

QString MenuSurfaceState::hoveredTabName() const
{
    return m_hoveredTab ? rawValue(*m_hoveredTab) : QString();
}

void MenuSurfaceState::setHoveredTabName(const QString& tab)
{
    setHoveredTab(fromRawValue<PlumoraMenuTab>(tab));
}

void MenuSurfaceState::setHoveredControlID(const std::optional<QString>& controlID)
{
    if (published::assignValue(m_hoveredControlID, controlID))
        Q_EMIT hoveredControlIDChanged();
}

void MenuSurfaceState::setHoveredControlIDText(const QString& controlID)
{
    setHoveredControlID(presentText(controlID));
}

void MenuSurfaceState::setHoveredOAuthProvider(const std::optional<QString>& provider)
{
    if (published::assignValue(m_hoveredOAuthProvider, provider))
        Q_EMIT hoveredOAuthProviderChanged();
}

void MenuSurfaceState::setHoveredOAuthProviderText(const QString& provider)
{
    setHoveredOAuthProvider(presentText(provider));
}

void MenuSurfaceState::setAskFriendPickerAccessoryID(const std::optional<QString>& accessoryID)
{
    if (published::assignValue(m_askFriendPickerAccessoryID, accessoryID))
        Q_EMIT askFriendPickerAccessoryIDChanged();
}

void MenuSurfaceState::setAskFriendPickerAccessoryIDText(const QString& accessoryID)
{
    setAskFriendPickerAccessoryID(presentText(accessoryID));
}

void MenuSurfaceState::setQuestsMonthlyExpanded(bool expanded)
{
    if (published::assignValue(m_questsMonthlyExpanded, expanded))
        Q_EMIT questsMonthlyExpandedChanged();
}

void MenuSurfaceState::setQuestsMonthlyRewardHovered(bool hovered)
{
    if (published::assignValue(m_questsMonthlyRewardHovered, hovered))
        Q_EMIT questsMonthlyRewardHoveredChanged();
}

QUrl MenuSurfaceState::picturesFolder()
{
    return QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
}

void MenuSurfaceState::setAvatarImporterPresented(bool presented)
{
    if (published::assignValue(m_avatarImporterPresented, presented))
        Q_EMIT avatarImporterPresentedChanged();
}

void MenuSurfaceState::setBugReportAttachmentImporterPresented(bool presented)
{
    if (published::assignValue(m_bugReportAttachmentImporterPresented, presented))
        Q_EMIT bugReportAttachmentImporterPresentedChanged();
}

void MenuSurfaceState::setDiagnosticsExporterPresented(bool presented)
{
    if (published::assignValue(m_diagnosticsExporterPresented, presented))
        Q_EMIT diagnosticsExporterPresentedChanged();
}

void MenuSurfaceState::setSettingsExpandedSection(const std::optional<SettingsAccordionSection>& section)
{
    if (published::assignValue(m_settingsExpandedSection, section))
        Q_EMIT settingsExpandedSectionChanged();
}

QString MenuSurfaceState::settingsExpandedSectionName() const
{
    return m_settingsExpandedSection ? rawValue(*m_settingsExpandedSection) : QString();
}

void MenuSurfaceState::setSettingsExpandedSectionName(const QString& section)
{
    setSettingsExpandedSection(fromRawValue<SettingsAccordionSection>(section));
}

void MenuSurfaceState::setEmailAuthExpanded(bool expanded)
{
    if (published::assignValue(m_emailAuthExpanded, expanded))
        Q_EMIT emailAuthExpandedChanged();
}

void MenuSurfaceState::setWakeWordThresholdExpanded(bool expanded)
{
    if (published::assignValue(m_wakeWordThresholdExpanded, expanded))
        Q_EMIT wakeWordThresholdExpandedChanged();
}

void MenuSurfaceState::setVoiceHotkeyChord(RealtimeVoiceHotkeyChord chord)
{
    if (published::assignValue(m_voiceHotkeyChord, chord))
        Q_EMIT voiceHotkeyChordChanged();
}

void MenuSurfaceState::setVoiceHotkeyChordName(const QString& chord)
{
    if (const auto parsed = fromRawValue<RealtimeVoiceHotkeyChord>(chord))
        setVoiceHotkeyChord(*parsed);
}

void MenuSurfaceState::setBugReportText(const QString& text)
{
    if (published::assignValue(m_bugReportText, text))
        Q_EMIT bugReportTextChanged();
}

void MenuSurfaceState::setBugReportSubmitted(bool submitted)
{
    if (published::assignValue(m_bugReportSubmitted, submitted))
        Q_EMIT bugReportSubmittedChanged();
}

void MenuSurfaceState::setFocusedField(const std::optional<FocusField>& field)
{
    if (published::assignValue(m_focusedField, field))
        Q_EMIT focusedFieldChanged();
}

QString MenuSurfaceState::focusedFieldName() const
{
    return m_focusedField ? rawValue(*m_focusedField) : QString();
}

void MenuSurfaceState::setFocusedFieldName(const QString& field)
{
    setFocusedField(fromRawValue<FocusField>(field));
}

void MenuSurfaceState::setChromeHeight(double height)
{
    if (published::assignValue(m_chromeHeight, height))
        Q_EMIT chromeHeightChanged();
}

void MenuSurfaceState::setTabContentHeight(double height)
{
    if (published::assignValue(m_tabContentHeight, height))
        Q_EMIT tabContentHeightChanged();
}

std::optional<double> MenuSurfaceState::measuredRouteContentHeight(const PlumoraMenuRoute& route) const
{
    const auto found = m_measuredRouteContentHeights.constFind(route.name());
    if (found == m_measuredRouteContentHeights.constEnd())
        return std::nullopt;
    return *found;
}

void MenuSurfaceState::setMeasuredRouteContentHeight(const PlumoraMenuRoute& route, double height)
{
    m_measuredRouteContentHeights.insert(route.name(), height);
}

void MenuSurfaceState::forgetMeasuredRouteContentHeight(const PlumoraMenuRoute& route)
{
    m_measuredRouteContentHeights.remove(route.name());
}

void MenuSurfaceState::setPermissionCardSpotlighted(bool spotlighted)
{
    if (published::assignValue(m_permissionCardSpotlighted, spotlighted))
        Q_EMIT permissionCardSpotlightedChanged();
}

void MenuSurfaceState::setMenuDragHintVisible(bool visible)
{
    if (published::assignValue(m_menuDragHintVisible, visible))
        Q_EMIT menuDragHintVisibleChanged();
}

QUuid MenuSurfaceState::renewMenuDragHintToken()
{
    m_activeMenuDragHintToken = QUuid::createUuid();
    return m_activeMenuDragHintToken;
}

void MenuSurfaceState::setChromeRevealed(bool revealed)
{
    if (published::assignValue(m_chromeRevealed, revealed))
        Q_EMIT chromeRevealedChanged();
}

void MenuSurfaceState::setTabContentRevealed(bool revealed)
{
    if (published::assignValue(m_tabContentRevealed, revealed))
        Q_EMIT tabContentRevealedChanged();
}

QUuid MenuSurfaceState::renewStaggerRevealToken()
{
    m_staggerRevealToken = QUuid::createUuid();
    return m_staggerRevealToken;
}

void MenuSurfaceState::setReleaseNotesDocument(const std::optional<PlumoraReleaseNotesDocument>& document)
{
    if (published::assignValue(m_releaseNotesDocument, document))
        Q_EMIT releaseNotesDocumentChanged();
}

void MenuSurfaceState::setReleaseNotesLoading(bool loading)
{
    if (published::assignValue(m_releaseNotesLoading, loading))
        Q_EMIT releaseNotesLoadingChanged();
}

void MenuSurfaceState::setReleaseNotesLoadError(const std::optional<QString>& message)
{
    if (published::assignValue(m_releaseNotesLoadError, message))
        Q_EMIT releaseNotesLoadErrorChanged();
}

void MenuSurfaceState::setReleaseNotesLoadErrorText(const QString& message)
{
    setReleaseNotesLoadError(presentText(message));
}

QUuid MenuSurfaceState::renewReleaseNotesLoadToken()
{
    m_activeReleaseNotesLoadToken = QUuid::createUuid();
    return m_activeReleaseNotesLoadToken;
}

void MenuSurfaceState::setHeaderDragInProgress(bool inProgress)
{
    if (published::assignValue(m_headerDragInProgress, inProgress))
        Q_EMIT headerDragInProgressChanged();
}

} // namespace plumora
