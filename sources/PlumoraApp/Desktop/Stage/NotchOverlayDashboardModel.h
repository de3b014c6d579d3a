#pragma once

#include "PlumoraApp/Desktop/Stage/NotchOverlayDashboardFrame.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace plumora {

class AppSettingsModel;
class BrowserAwarenessSuppressionTracker;
class CompanionSceneModel;
class ScreenProvider;

// The notch presence as its owners keep it (autonomy and the model's notch state): how the
// companion shows at the notch and what it says there. Unset: a crown on the left shoulder,
// silent, without retreat, snapshot or nook.
class NotchDashboardFacts
{
public:
    virtual ~NotchDashboardFacts();
    virtual NotchPresenceState notchPresenceState() const = 0;
    virtual NotchShoulder notchInteractionShoulder() const = 0;
    virtual QDateTime notchPresenceTransitionStartedAt() const = 0;
    virtual std::optional<QString> notchPresenceMessage() const = 0;
    virtual std::optional<NotchAmbientRetreatSnapshot>
    activeNotchAmbientRetreat(const QDateTime& at) const = 0;
    virtual std::optional<NotchPortalSnapshot> notchPortalSnapshot() const = 0;
};

// The notch dashboard's values for its view, recomputed for every frame from the companion's
// scene state, the notch presence, the running move between desktop and notch and the
// suppression track.
class NotchOverlayDashboardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The substitute figure's picture while browser awareness hides the companion; empty: the
    // fallback symbol.
    Q_PROPERTY(QUrl suppressionPreviewSource READ suppressionPreviewSource CONSTANT)

public:
    // All outlive the model.
    struct Parts
    {
        const CompanionSceneModel& scene;
        // The notch presence.
        const NotchDashboardFacts& facts;
        // Finds the overlay's own screen; none: the built-in notch.
        const ScreenProvider* screens = nullptr;
        // Whether nooks are on; none: the band never gives way to the nook.
        const AppSettingsModel* settings = nullptr;
        // The suppression figure's track; none: no suppression figure is drawn.
        const BrowserAwarenessSuppressionTracker* tracker = nullptr;
    };

    explicit NotchOverlayDashboardModel(const Parts& parts, QObject* parent = nullptr);
    ~NotchOverlayDashboardModel() override;

    void setPortalTransition(const std::optional<CompanionPlacementTransition>& transition);
    QUrl suppressionPreviewSource() const;

    // What the model reads for the frame at `at` on an overlay of that width on the screen
    // named so.
    NotchDashboardInput input(double overlayWidth, const QString& screenName, const QDateTime& at) const;

    // The frame at render time `renderSeconds` (seconds since 2001): the chrome form
    // ("suppressionFigure", "nook", "companion"), its layout, style, figure and captions.
    Q_INVOKABLE QVariantMap frame(double overlayWidth, const QString& screenName, double renderSeconds) const;
    // Clicks on the band; the interaction's composition answers them.
    Q_INVOKABLE void handlePrimaryTap() { Q_EMIT primaryTapped(); }
    Q_INVOKABLE void handleSecondaryTap() { Q_EMIT secondaryTapped(); }

Q_SIGNALS:
    // Something the frame reads that does not follow the render time changed.
    void inputsChanged();
    void primaryTapped();
    void secondaryTapped();

private:
    const CompanionSceneModel& m_scene;
    const ScreenProvider* m_screens;
    const AppSettingsModel* m_settings;
    const NotchDashboardFacts& m_facts;
    const BrowserAwarenessSuppressionTracker* const m_tracker;
    std::optional<CompanionPlacementTransition> m_portalTransition;
};

} // namespace plumora
