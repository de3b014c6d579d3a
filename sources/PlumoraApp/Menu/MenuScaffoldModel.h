#pragma once

#include "PlumoraApp/Menu/MenuSurfaceReveal.h"
#include "PlumoraApp/Menu/PlumoraMenuTab.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class AccessModel;
class AccessibilitySettings;
class Clock;
class MenuRoutingModel;
class ScreenProvider;

struct MenuScaffoldParts
{
    Clock& clock;
    MenuRoutingModel& menu;
    AccessModel& access;
    // The desktop's reduce-motion and reduce-transparency preferences; absent: both off.
    AccessibilitySettings* accessibility = nullptr;
    // The screens the panel's width follows; absent: the sizes for no screen.
    const ScreenProvider* screens = nullptr;
};

// The panel's scaffold: which page shows for the active route and under which identity, whether
// the sign-in gate puts the registration lock card in its place, and the panel's staged entrance.
class MenuScaffoldModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The identity of the page shown: a new identity replaces the page with its transition.
    Q_PROPERTY(QString activeTabIdentifier READ activeTabIdentifier NOTIFY activeRouteChanged)
    // The active route's name ("home", "releaseNotes"), the key of the page registry.
    Q_PROPERTY(QString activeRouteName READ activeRouteName NOTIFY activeRouteChanged)
    // The sign-in gate refuses the page: the registration lock card takes its place.
    Q_PROPERTY(bool pageLocked READ pageLocked NOTIFY pageLockedChanged)
    // The lock card's view, registered by the access feature; empty until it is.
    Q_PROPERTY(QUrl registrationLockCard READ registrationLockCard NOTIFY registrationLockCardChanged)
    // The access onboarding's overlay view and whether it shows over the panel.
    Q_PROPERTY(QUrl appAccessOnboardingOverlay READ appAccessOnboardingOverlay NOTIFY
                   appAccessOnboardingOverlayChanged)
    Q_PROPERTY(bool appAccessOnboardingPresented READ appAccessOnboardingPresented NOTIFY
                   appAccessOnboardingPresentedChanged)
    // Changes whenever a page is registered or forgotten; bindings that look pages up read it.
    Q_PROPERTY(int pagesRevision READ pagesRevision NOTIFY pagesChanged)
    // The panel's width (its route's fallback width) and the width of its content column.
    Q_PROPERTY(double panelWidth READ panelWidth NOTIFY panelWidthChanged)
    Q_PROPERTY(double contentWidth READ contentWidth NOTIFY panelWidthChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(bool reduceTransparency READ reduceTransparency NOTIFY reduceTransparencyChanged)

public:
    explicit MenuScaffoldModel(const MenuScaffoldParts& parts, QObject* parent = nullptr);
    ~MenuScaffoldModel() override;

    // Hand-overs from the hub; each may stay unset.
    void setRegistrationLockCard(const QUrl& component);
    void setAppAccessOnboardingOverlay(const QUrl& component);

    // "tab-home", "community", "releases", "integrations".
    static QString tabIdentifier(const PlumoraMenuRoute& route);
    // The content column: 20 points narrower than the widest panel, at most 420.
    static double contentWidth(double maximumMenuWidth);

    double panelWidth() const;
    double contentWidth() const;
    QString activeTabIdentifier() const;
    QString activeRouteName() const;
    bool pageLocked() const;
    QUrl registrationLockCard() const { return m_registrationLockCard; }
    QUrl appAccessOnboardingOverlay() const { return m_appAccessOnboardingOverlay; }
    bool appAccessOnboardingPresented() const;
    int pagesRevision() const { return m_pagesRevision; }
    bool reduceMotion() const;
    bool reduceTransparency() const;

    // The page registered for a route name; empty when none is.
    Q_INVOKABLE QUrl pageUrl(const QString& routeName) const;
    // The part a page component is made over (MenuPageRegistry::pageModel).
    Q_INVOKABLE QObject* pageModel(const QUrl& component) const;

    MenuSurfaceReveal& reveal() { return m_reveal; }

Q_SIGNALS:
    void activeRouteChanged();
    void pageLockedChanged();
    void registrationLockCardChanged();
    void appAccessOnboardingOverlayChanged();
    void appAccessOnboardingPresentedChanged();
    void pagesChanged();
    void panelWidthChanged();
    void reduceMotionChanged();
    void reduceTransparencyChanged();

private:
    void menuPresentedChanged();

    MenuRoutingModel& m_menu;
    AccessModel& m_access;
    AccessibilitySettings* m_accessibility;
    const ScreenProvider* m_screens;
    QUrl m_registrationLockCard;
    QUrl m_appAccessOnboardingOverlay;
    int m_pagesRevision = 0;
    MenuSurfaceReveal m_reveal;
};

} // namespace plumora
