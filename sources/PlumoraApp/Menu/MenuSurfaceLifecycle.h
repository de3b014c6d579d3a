#pragma once

#include "PlumoraApp/Menu/MenuSurfacePorts.h"
#include "PlumoraApp/Menu/PlumoraMenuMetrics.h"
#include "PlumoraApp/Menu/PlumoraMenuSurfaceTypes.h"
#include "PlumoraAppSupport/ClockTimer.h"

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <optional>

namespace plumora {

class AccessModel;
class AppSettingsModel;
class AppStatusModel;
class Clock;
class CommunityChatStateModel;
class MenuRoutingModel;
class MenuSurfaceState;

// What the lifecycle works over; each outlives it.
struct MenuSurfaceLifecycleParts
{
    Clock& clock;
    MenuRoutingModel& routing;
    AccessModel& access;
    AppSettingsModel& settings;
    CommunityChatStateModel& communityChat;
    MenuSurfaceState& state;
    // The sign-in sheet and the friends' add panel, built after the menu (the relays their
    // compositions join).
    MenuSurfaceSignInPort& signIn;
    MenuSurfaceFriendsPort& friends;
    // Null: no screen (the metrics take their fixed limits).
    const ScreenProvider* screens = nullptr;
    // Null: the feedback picker's outcome is not recorded.
    AppStatusModel* status = nullptr;
};

struct MenuSurfaceLifecyclePorts
{
    MenuSurfaceSignInPort& signIn;
    MenuSurfaceFriendsPort& friends;
};

// Keeps the menu panel's size, keyboard focus and small view state in step with what it shows.
// It measures nothing itself: the surface view reports the measured heights of its chrome
// (header and tab bar) and of the route's content, and the lifecycle tells the host the size the
// panel should take (chrome + 8 + content + 20, within the screen's limit), moves the focus to
// the field the route expects on the next turn of the event loop, highlights the permissions
// card for 1.65 s per request and handles the file pickers' results. It follows the routing, the profile and
// the surface state by itself; parts that are not QObjects here call its handlers when their values change.
class MenuSurfaceLifecycle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // A file picker or the access onboarding covers the panel.
    Q_PROPERTY(bool systemModalPresented READ systemModalPresented NOTIFY systemModalPresentedChanged)
    // The most height the route's content gets: the screen's limit less the chrome and insets. A
    // page taller than this scrolls inside it.
    Q_PROPERTY(double tabContentRoom READ tabContentRoom NOTIFY tabContentRoomChanged)

public:
    // The panel's height around its content: chrome + 8 + content + 20.
    static constexpr double chromeSpacing = 8;
    static constexpr double contentBottomInset = 20;
    // Height changes up to this are not stored (they still reach the host).
    static constexpr double heightHysteresis = 0.5;
    static constexpr Duration permissionSpotlightDuration = std::chrono::milliseconds(1650);
    static constexpr auto bugReportAttachmentFailureMessage = "Fablewisp couldn't attach that image";
    // The largest image file the feedback form takes.
    static constexpr qint64 maximumBugReportAttachmentBytes = 20 * 1024 * 1024;

    explicit MenuSurfaceLifecycle(const MenuSurfaceLifecycleParts& parts, QObject* parent = nullptr);
    ~MenuSurfaceLifecycle() override;

    // What the compositions above the menu answer for it.
    const MenuSurfaceLifecyclePorts& ports() const { return m_ports; }
    const PlumoraMenuMetrics& metrics() const { return m_metrics; }

    // Facts of the companion roster that the lifecycle follows (the hub forwards them); a change
    // runs the roster or selection handler.
    void setSelectedPackID(const std::optional<QString>& packID);
    void setCompanionRosterIDs(const QStringList& packIDs);

    // The fallback size of the active route for the user's state.
    QSizeF fallbackSize() const;
    bool systemModalPresented() const { return m_systemModalPresented; }
    double tabContentRoom() const;

    // The panel appeared (the routing's `menuPresented` turned true): first layout, focus,
    // then the modal state reported to the host. Disappearing reports "no modal".
    // The lifecycle follows `menuPresented` itself.
    void handleMenuSurfaceAppear();
    void handleMenuSurfaceDisappear();

    // The surface view's measured heights; a missing region keeps its stored height.
    void updateMeasuredRegionHeights(const std::map<PlumoraMenuSurface::MeasuredRegion, double>& heights);
    // The same from QML: {"chrome": 120, "tabContent": 480}.
    Q_INVOKABLE void updateMeasuredRegionHeights(const QVariantMap& heights);
    // Sets the content height for the current route, reports the size and, when asked, moves
    // the focus.
    void refreshMenuLayout(bool scheduleFocus);

    // Change handlers.
    void handleUserAuthenticationChange();
    void handleActiveInventoryTabChange();
    void handlePackCountChange();
    void handleSelectedPackChange();
    void handleSignInModeChange() { refreshMenuLayout(true); }
    void handleSignInPendingChange() { refreshMenuLayout(false); }
    void handleCommunityChatChannelChange();
    // The friends page's add panel opened or closed: laid out again, its field focused.
    void handleFriendsAddPanelChange();
    // Something changed the friends card's height (the roster, the open chat, the add panel):
    // the panel is laid out again and, when asked, the card's field takes the focus.
    void handleFriendsRouteContentChange(bool scheduleFocus);
    // A friend's chat was opened: its composer takes the focus while the friends tab shows.
    void focusFriendChatComposer();
    void handlePermissionSpotlightChange(quint64 token);
    // A focus token changed (desktop chat, menu chat): focus the route's composer.
    void requestComposerFocusIfNeeded();
    // Re-reads what covers the panel and reports a change to the host.
    void refreshSystemModalPresented();
    // A friend's gift is on the desktop or waits unrevealed: like a system sheet, it keeps the
    // panel from closing by itself.
    void setFriendGiftPresentationActive(bool active);

    // The return key in a form field (raw value of the field).
    Q_INVOKABLE void handleProfileFieldSubmit(const QString& field);
    void handleProfileFieldSubmit(PlumoraMenuSurface::FocusField field);

    // File pickers.
    Q_INVOKABLE void handleAvatarImportResult(const QUrl& file);
    // `cancelled`: the user closed the picker.
    Q_INVOKABLE void handleAvatarImportFailure(const QString& message, bool cancelled);
    Q_INVOKABLE void handleBugReportAttachmentImportResult(const QList<QUrl>& files);
    Q_INVOKABLE void handleBugReportAttachmentImportFailure();
    // Shows the panel again (on the next turn of the loop) once a system file dialog has closed.
    void restoreSharedMenuAfterSystemPicker();

    // The header's drag and reset, forwarded to the host.
    Q_INVOKABLE void menuDragBegan(QPointF pointer);
    Q_INVOKABLE void menuDragChanged(QPointF pointer);
    Q_INVOKABLE void menuDragEnded(QPointF pointer);
    Q_INVOKABLE void requestMenuReset();

    // Reports the size of what the surface shows now, as last measured, to the host.
    void reportCurrentPreferredSize();

Q_SIGNALS:
    void systemModalPresentedChanged();
    void tabContentRoomChanged();

    // What the host is told (MenuSurfaceHost); the routing hands each on as its own report.
    void preferredSizeReported(QSizeF size);
    void systemModalPresentationReported(bool presented);
    void dragBeganReported(QPointF pointer);
    void dragChangedReported(QPointF pointer);
    void dragEndedReported(QPointF pointer);
    void resetReported();
    void restoreAfterSystemPickerReported();
    // The panel appeared: launch at login is read again (the routing hands it on).
    void launchAtLoginRefreshRequested();

private:
    double measuredContentHeight(double chromeHeight, double tabContentHeight) const;
    double fallbackRouteContentHeight(const PlumoraMenuRoute& route) const;
    void applyRouteContentHeight();
    void reportPreferredSize(double chromeHeight, double tabContentHeight);
    // The add-friend field takes the focus only when asked for, not on every change of route.
    std::optional<PlumoraMenuSurface::FocusField> focusTarget(bool includeFriendUserID) const;
    void scheduleFocusForCurrentRoute();
    void scheduleFocus(std::optional<PlumoraMenuSurface::FocusField> field);
    bool isAuthenticated() const;
    bool routeIsTab(std::initializer_list<PlumoraMenuTab> tabs) const;

    Clock& m_clock;
    MenuRoutingModel& m_routing;
    AccessModel& m_access;
    AppSettingsModel& m_settings;
    CommunityChatStateModel& m_communityChat;
    MenuSurfaceState& m_state;
    AppStatusModel* m_status;
    PlumoraMenuMetrics m_metrics;
    MenuSurfaceLifecyclePorts m_ports;

    std::optional<QString> m_selectedPackID;
    QStringList m_companionRosterIDs;
    bool m_lastAuthenticated = false;
    bool m_systemModalPresented = false;
    bool m_friendGiftPresentationActive = false;
    ClockTimer m_spotlightDismiss;
};

} // namespace plumora
