#pragma once

#include "PlumoraApp/Menu/PlumoraMenuSurfaceTypes.h"
#include "PlumoraApp/Menu/PlumoraMenuTab.h"
#include "PlumoraApp/ShellHosts/RealtimeVoiceHotkeyChord.h"
#include "PlumoraServices/ReleaseNotes/PlumoraReleaseNotes.h"

#include <QHash>
#include <QObject>
#include <QUrl>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

// The menu panel's transient view state, one object that every page of the panel shares: what
// the pointer hovers, which field has the keyboard focus, which settings section is open, the
// measured heights, the tokens of timed reveals and hints, the open file pickers and the
// release notes being loaded. Nothing here is stored across launches. In QML, an absent value of
// an optional name (focus field, section, hover) is the empty string.
class MenuSurfaceState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The tab under the pointer in the tab bar (its raw value).
    Q_PROPERTY(QString hoveredTab READ hoveredTabName WRITE setHoveredTabName NOTIFY hoveredTabChanged)
    // The hover identifier of the control under the pointer ("toggle-" + title, "composer-" + symbol).
    Q_PROPERTY(QString hoveredControlID READ hoveredControlIDText WRITE setHoveredControlIDText NOTIFY
                   hoveredControlIDChanged)
    // The sign-in provider button under the pointer.
    Q_PROPERTY(QString hoveredOAuthProvider READ hoveredOAuthProviderText WRITE setHoveredOAuthProviderText
                   NOTIFY hoveredOAuthProviderChanged)
    // The accessory whose ask-a-friend picker is open.
    Q_PROPERTY(QString askFriendPickerAccessoryID READ askFriendPickerAccessoryIDText WRITE
                   setAskFriendPickerAccessoryIDText NOTIFY askFriendPickerAccessoryIDChanged)
    Q_PROPERTY(bool questsMonthlyExpanded READ questsMonthlyExpanded WRITE setQuestsMonthlyExpanded NOTIFY
                   questsMonthlyExpandedChanged)
    Q_PROPERTY(bool questsMonthlyRewardHovered READ questsMonthlyRewardHovered WRITE
                   setQuestsMonthlyRewardHovered NOTIFY questsMonthlyRewardHoveredChanged)
    // The avatar file picker is open.
    Q_PROPERTY(bool avatarImporterPresented READ avatarImporterPresented WRITE setAvatarImporterPresented
                   NOTIFY avatarImporterPresentedChanged)
    // Where the picture pickers open: the person's Pictures folder.
    Q_PROPERTY(QUrl picturesFolder READ picturesFolder CONSTANT)
    // The feedback image picker is open.
    Q_PROPERTY(bool bugReportAttachmentImporterPresented READ bugReportAttachmentImporterPresented WRITE
                   setBugReportAttachmentImporterPresented NOTIFY bugReportAttachmentImporterPresentedChanged)
    // The diagnostics export's save dialog is open.
    Q_PROPERTY(bool diagnosticsExporterPresented READ diagnosticsExporterPresented WRITE
                   setDiagnosticsExporterPresented NOTIFY diagnosticsExporterPresentedChanged)
    // The one open settings section (raw value); empty when all are closed.
    Q_PROPERTY(QString settingsExpandedSection READ settingsExpandedSectionName WRITE
                   setSettingsExpandedSectionName NOTIFY settingsExpandedSectionChanged)
    // The e-mail sign-in form is open.
    Q_PROPERTY(bool emailAuthExpanded READ emailAuthExpanded WRITE setEmailAuthExpanded NOTIFY
                   emailAuthExpandedChanged)
    Q_PROPERTY(bool wakeWordThresholdExpanded READ wakeWordThresholdExpanded WRITE
                   setWakeWordThresholdExpanded NOTIFY wakeWordThresholdExpandedChanged)
    // The chord the voice-hotkey setting shows (raw value, "controlOption").
    Q_PROPERTY(QString voiceHotkeyChord READ voiceHotkeyChordName WRITE setVoiceHotkeyChordName NOTIFY
                   voiceHotkeyChordChanged)
    // The feedback being typed, and whether it was sent.
    Q_PROPERTY(QString bugReportText READ bugReportText WRITE setBugReportText NOTIFY bugReportTextChanged)
    Q_PROPERTY(bool bugReportSubmitted READ bugReportSubmitted WRITE setBugReportSubmitted NOTIFY
                   bugReportSubmittedChanged)
    // The field that has (or is to take) the keyboard focus (raw value); empty for none.
    Q_PROPERTY(
        QString focusedField READ focusedFieldName WRITE setFocusedFieldName NOTIFY focusedFieldChanged)
    // Measured height of the header and tab bar.
    Q_PROPERTY(double chromeHeight READ chromeHeight NOTIFY chromeHeightChanged)
    // Measured or assumed height of the route's content.
    Q_PROPERTY(double tabContentHeight READ tabContentHeight NOTIFY tabContentHeightChanged)
    // The permissions card of the settings page is highlighted.
    Q_PROPERTY(
        bool permissionCardSpotlighted READ permissionCardSpotlighted NOTIFY permissionCardSpotlightedChanged)
    // The header's drag hint shows.
    Q_PROPERTY(bool menuDragHintVisible READ menuDragHintVisible WRITE setMenuDragHintVisible NOTIFY
                   menuDragHintVisibleChanged)
    // The header and tab bar, and the page, have played their entrance.
    Q_PROPERTY(bool chromeRevealed READ chromeRevealed WRITE setChromeRevealed NOTIFY chromeRevealedChanged)
    Q_PROPERTY(bool tabContentRevealed READ tabContentRevealed WRITE setTabContentRevealed NOTIFY
                   tabContentRevealedChanged)
    // A release-notes load runs, and the message of the last one that failed (empty: none).
    Q_PROPERTY(bool releaseNotesLoading READ releaseNotesLoading WRITE setReleaseNotesLoading NOTIFY
                   releaseNotesLoadingChanged)
    Q_PROPERTY(QString releaseNotesLoadError READ releaseNotesLoadErrorText WRITE setReleaseNotesLoadErrorText
                   NOTIFY releaseNotesLoadErrorChanged)
    // The panel is being dragged by its header.
    Q_PROPERTY(bool headerDragInProgress READ headerDragInProgress WRITE setHeaderDragInProgress NOTIFY
                   headerDragInProgressChanged)

public:
    explicit MenuSurfaceState(
        RealtimeVoiceHotkeyChord voiceHotkeyChord = RealtimeVoiceHotkeyChord::controlOption,
        QObject* parent = nullptr);
    ~MenuSurfaceState() override;

    // Hover. Entering a control takes the hover; leaving clears it only while that control still
    // holds it, so the next control's enter arriving first is never undone.
    Q_INVOKABLE void enterControlHover(const QString& controlID);
    Q_INVOKABLE void leaveControlHover(const QString& controlID);
    // The same rule for the tab bar (raw values; unknown names are ignored).
    Q_INVOKABLE void enterTabHover(const QString& tab);
    Q_INVOKABLE void leaveTabHover(const QString& tab);

    const std::optional<PlumoraMenuTab>& hoveredTab() const { return m_hoveredTab; }
    void setHoveredTab(const std::optional<PlumoraMenuTab>& tab);
    const std::optional<QString>& hoveredControlID() const { return m_hoveredControlID; }
    void setHoveredControlID(const std::optional<QString>& controlID);
    const std::optional<QString>& hoveredOAuthProvider() const { return m_hoveredOAuthProvider; }
    void setHoveredOAuthProvider(const std::optional<QString>& provider);
    const std::optional<QString>& askFriendPickerAccessoryID() const { return m_askFriendPickerAccessoryID; }
    void setAskFriendPickerAccessoryID(const std::optional<QString>& accessoryID);

    bool questsMonthlyExpanded() const { return m_questsMonthlyExpanded; }
    void setQuestsMonthlyExpanded(bool expanded);
    bool questsMonthlyRewardHovered() const { return m_questsMonthlyRewardHovered; }
    void setQuestsMonthlyRewardHovered(bool hovered);
    bool avatarImporterPresented() const { return m_avatarImporterPresented; }
    static QUrl picturesFolder();
    void setAvatarImporterPresented(bool presented);
    bool bugReportAttachmentImporterPresented() const { return m_bugReportAttachmentImporterPresented; }
    void setBugReportAttachmentImporterPresented(bool presented);
    bool diagnosticsExporterPresented() const { return m_diagnosticsExporterPresented; }
    void setDiagnosticsExporterPresented(bool presented);
    // A file picker is open.
    bool importerPresented() const
    {
        return m_avatarImporterPresented || m_bugReportAttachmentImporterPresented ||
               m_diagnosticsExporterPresented;
    }

    const std::optional<PlumoraMenuSurface::SettingsAccordionSection>& settingsExpandedSection() const
    {
        return m_settingsExpandedSection;
    }
    void
    setSettingsExpandedSection(const std::optional<PlumoraMenuSurface::SettingsAccordionSection>& section);
    bool emailAuthExpanded() const { return m_emailAuthExpanded; }
    void setEmailAuthExpanded(bool expanded);
    bool wakeWordThresholdExpanded() const { return m_wakeWordThresholdExpanded; }
    void setWakeWordThresholdExpanded(bool expanded);
    RealtimeVoiceHotkeyChord voiceHotkeyChord() const { return m_voiceHotkeyChord; }
    void setVoiceHotkeyChord(RealtimeVoiceHotkeyChord chord);
    const QString& bugReportText() const { return m_bugReportText; }
    void setBugReportText(const QString& text);
    bool bugReportSubmitted() const { return m_bugReportSubmitted; }
    void setBugReportSubmitted(bool submitted);

    const std::optional<PlumoraMenuSurface::FocusField>& focusedField() const { return m_focusedField; }
    void setFocusedField(const std::optional<PlumoraMenuSurface::FocusField>& field);

    // Heights, in points. The lifecycle stores them; pages only read them.
    double chromeHeight() const { return m_chromeHeight; }
    void setChromeHeight(double height);
    double tabContentHeight() const { return m_tabContentHeight; }
    void setTabContentHeight(double height);
    // The last measured content height of a route, if any.
    std::optional<double> measuredRouteContentHeight(const PlumoraMenuRoute& route) const;
    void setMeasuredRouteContentHeight(const PlumoraMenuRoute& route, double height);
    void forgetMeasuredRouteContentHeight(const PlumoraMenuRoute& route);

    // The permissions highlight and the token of the request in force.
    bool permissionCardSpotlighted() const { return m_permissionCardSpotlighted; }
    void setPermissionCardSpotlighted(bool spotlighted);
    quint64 activePermissionSpotlightToken() const { return m_activePermissionSpotlightToken; }
    void setActivePermissionSpotlightToken(quint64 token) { m_activePermissionSpotlightToken = token; }

    // The header's drag hint. A delayed step acts only while the token it was scheduled with is
    // still the active one; renewing the token disowns every step scheduled before.
    bool menuDragHintVisible() const { return m_menuDragHintVisible; }
    void setMenuDragHintVisible(bool visible);
    const QUuid& activeMenuDragHintToken() const { return m_activeMenuDragHintToken; }
    QUuid renewMenuDragHintToken();

    // The staggered entrance of the header and the page, with its token.
    bool chromeRevealed() const { return m_chromeRevealed; }
    void setChromeRevealed(bool revealed);
    bool tabContentRevealed() const { return m_tabContentRevealed; }
    void setTabContentRevealed(bool revealed);
    const QUuid& staggerRevealToken() const { return m_staggerRevealToken; }
    QUuid renewStaggerRevealToken();

    // The release notes shown on their route, the load in flight and its token.
    const std::optional<PlumoraReleaseNotesDocument>& releaseNotesDocument() const
    {
        return m_releaseNotesDocument;
    }
    void setReleaseNotesDocument(const std::optional<PlumoraReleaseNotesDocument>& document);
    bool releaseNotesLoading() const { return m_releaseNotesLoading; }
    void setReleaseNotesLoading(bool loading);
    const std::optional<QString>& releaseNotesLoadError() const { return m_releaseNotesLoadError; }
    void setReleaseNotesLoadError(const std::optional<QString>& message);
    const QUuid& activeReleaseNotesLoadToken() const { return m_activeReleaseNotesLoadToken; }
    QUuid renewReleaseNotesLoadToken();

    bool headerDragInProgress() const { return m_headerDragInProgress; }
    void setHeaderDragInProgress(bool inProgress);

Q_SIGNALS:
    void hoveredTabChanged();
    void hoveredControlIDChanged();
    void hoveredOAuthProviderChanged();
    void askFriendPickerAccessoryIDChanged();
    void questsMonthlyExpandedChanged();
    void questsMonthlyRewardHoveredChanged();
    void avatarImporterPresentedChanged();
    void bugReportAttachmentImporterPresentedChanged();
    void diagnosticsExporterPresentedChanged();
    void settingsExpandedSectionChanged();
    void emailAuthExpandedChanged();
    void wakeWordThresholdExpandedChanged();
    void voiceHotkeyChordChanged();
    void bugReportTextChanged();
    void bugReportSubmittedChanged();
    void focusedFieldChanged();
    void chromeHeightChanged();
    void tabContentHeightChanged();
    void permissionCardSpotlightedChanged();
    void menuDragHintVisibleChanged();
    void chromeRevealedChanged();
    void tabContentRevealedChanged();
    void releaseNotesDocumentChanged();
    void releaseNotesLoadingChanged();
    void releaseNotesLoadErrorChanged();
    void headerDragInProgressChanged();

private:
    QString hoveredTabName() const;
    void setHoveredTabName(const QString& tab);
    QString hoveredControlIDText() const { return m_hoveredControlID.value_or(QString()); }
    void setHoveredControlIDText(const QString& controlID);
    QString hoveredOAuthProviderText() const { return m_hoveredOAuthProvider.value_or(QString()); }
    void setHoveredOAuthProviderText(const QString& provider);
    QString askFriendPickerAccessoryIDText() const
    {
        return m_askFriendPickerAccessoryID.value_or(QString());
    }
    void setAskFriendPickerAccessoryIDText(const QString& accessoryID);
    QString settingsExpandedSectionName() const;
    void setSettingsExpandedSectionName(const QString& section);
    QString voiceHotkeyChordName() const { return rawValue(m_voiceHotkeyChord); }
    void setVoiceHotkeyChordName(const QString& chord);
    QString focusedFieldName() const;
    void setFocusedFieldName(const QString& field);
    QString releaseNotesLoadErrorText() const { return m_releaseNotesLoadError.value_or(QString()); }
    void setReleaseNotesLoadErrorText(const QString& message);

    std::optional<PlumoraMenuTab> m_hoveredTab;
    std::optional<QString> m_hoveredControlID;
    std::optional<QString> m_hoveredOAuthProvider;
    std::optional<QString> m_askFriendPickerAccessoryID;
    bool m_questsMonthlyExpanded = false;
    bool m_questsMonthlyRewardHovered = false;
    bool m_avatarImporterPresented = false;
    bool m_bugReportAttachmentImporterPresented = false;
    bool m_diagnosticsExporterPresented = false;
    std::optional<PlumoraMenuSurface::SettingsAccordionSection> m_settingsExpandedSection =
        PlumoraMenuSurface::SettingsAccordionSection::user;
    bool m_emailAuthExpanded = false;
    bool m_wakeWordThresholdExpanded = false;
    RealtimeVoiceHotkeyChord m_voiceHotkeyChord;
    QString m_bugReportText;
    bool m_bugReportSubmitted = false;
    std::optional<PlumoraMenuSurface::FocusField> m_focusedField;
    double m_chromeHeight = 0;
    double m_tabContentHeight = 0;
    QHash<QString, double> m_measuredRouteContentHeights; // by route name
    bool m_permissionCardSpotlighted = false;
    quint64 m_activePermissionSpotlightToken = 0;
    bool m_menuDragHintVisible = false;
    QUuid m_activeMenuDragHintToken = QUuid::createUuid();
    bool m_chromeRevealed = false;
    bool m_tabContentRevealed = false;
    QUuid m_staggerRevealToken = QUuid::createUuid();
    std::optional<PlumoraReleaseNotesDocument> m_releaseNotesDocument;
    bool m_releaseNotesLoading = false;
    std::optional<QString> m_releaseNotesLoadError;
    QUuid m_activeReleaseNotesLoadToken = QUuid::createUuid();
    bool m_headerDragInProgress = false;
};

} // namespace plumora
