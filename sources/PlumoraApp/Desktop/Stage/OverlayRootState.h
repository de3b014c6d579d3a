#pragma once

#include "PlumoraApp/DesignSystem/PlumoraMotion.h"
#include "PlumoraCore/Stage/NotchStageValues.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"
#include "PlumoraCore/Stage/OverlayLayerSlots.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

class BrowserAwarenessSuppressionTracker;
class OverlayLayerRegistry;

// What the overlay root decides from: the facts that mount or hold back its children and the rows
// that exist in drawing order. Every fact notifies on a real change, the screensaver too.
class OverlayRootState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The system screensaver or lock screen is up.
    Q_PROPERTY(bool screensaverSystemActive READ screensaverSystemActive WRITE setScreensaverSystemActive
                   NOTIFY screensaverSystemActiveChanged)
    Q_PROPERTY(bool overlayShouldBeVisible READ overlayShouldBeVisible WRITE setOverlayShouldBeVisible NOTIFY
                   factsChanged)
    // The friends' and rewards' overlays may mount.
    Q_PROPERTY(
        bool companionOverlaySurfacesMountable READ companionOverlaySurfacesMountable NOTIFY factsChanged)
    // Browser awareness hides the companion and shows the substitute figure at the notch.
    Q_PROPERTY(bool browserAwarenessSuppressionIndicatorVisible READ
                   browserAwarenessSuppressionIndicatorVisible NOTIFY suppressionIndicatorChanged)
    // A suppression track exists (the figure emerges, retreats or waits for its clear).
    Q_PROPERTY(bool suppressionTrackPresent READ suppressionTrackPresent NOTIFY factsChanged)
    // Every child slot in list order: maps of `slot` (name), `z`, `hits` ("off", "on", "own"),
    // `owner` (the feature that fills it; empty where the stage draws it) and `transition`
    // ("opacity": the row fades in and out with the change's spring; "none"), and for a child a
    // feature registered the `file` that draws it, the `model` it is given and whether it
    // `takesKeyboard`.
    Q_PROPERTY(QVariantList slotTable READ slotTable NOTIFY slotTableChanged)
    // The names of the children that exist, in drawing order.
    Q_PROPERTY(QStringList mountedSlots READ mountedSlots NOTIFY mountedSlotsChanged)
    // The spring of the change that made the rows what they are, for a SpringAnimation, when
    // `changeAnimates`; a change without animation shows or removes rows at once. Announced
    // before the rows.
    Q_PROPERTY(
        plumora::PlumoraMotion::QtSpring changeSpring READ changeSpringParameters NOTIFY changeSpringChanged)
    Q_PROPERTY(bool changeAnimates READ changeAnimates NOTIFY changeSpringChanged)

public:
    using RowSpring = OverlayLayerSpring;
    // The animations the rows change under: a registered child's coming or going with its own
    // spring, else the suppression indicator turning on or off.
    static constexpr RowSpring suppressionSpring{0.34, 0.82};

    // `tracker` may be null (no track is kept); it outlives this state. Its track's presence
    // becomes a fact of the root. The children registered with `layers` (may be null: none) stack
    // among the root's own; it outlives this state.
    explicit OverlayRootState(BrowserAwarenessSuppressionTracker* tracker = nullptr,
                              OverlayLayerRegistry* layers = nullptr, QObject* parent = nullptr);

    // The notch shoulder a new suppression figure emerges at.
    void setCurrentSuppressionShoulder(NotchShoulder shoulder) { m_currentShoulder = shoulder; }
    NotchShoulder currentSuppressionShoulder() const { return m_currentShoulder; }

    const OverlayLayerSlots::RootFacts& facts() const { return m_facts; }
    // Stores the facts and publishes the rows when they changed.
    void setFacts(const OverlayLayerSlots::RootFacts& facts);

    bool screensaverSystemActive() const { return m_facts.screensaverSystemActive; }
    void setScreensaverSystemActive(bool active);
    bool overlayShouldBeVisible() const { return m_facts.overlayShouldBeVisible; }
    void setOverlayShouldBeVisible(bool visible);
    bool companionOverlaySurfacesMountable() const;
    QVariantList slotTable() const;
    const QStringList& mountedSlots() const { return m_mountedSlots; }
    const std::optional<RowSpring>& changeSpring() const { return m_changeSpring; }
    PlumoraMotion::QtSpring changeSpringParameters() const;
    bool changeAnimates() const { return m_changeSpring.has_value(); }
    // A mounted child draws as a function of the render time (see drawsAtTheRenderTime).
    bool renderTimeChildMounted() const;

    bool browserAwarenessSuppressionIndicatorVisible() const { return m_suppressionIndicatorVisible; }
    // Starts or retreats the suppression track.
    void setBrowserAwarenessSuppressionIndicatorVisible(bool visible);
    bool suppressionTrackPresent() const { return m_facts.suppressionTrackPresent; }
    // The substitute figure's motion now (`shoulder`, `horizontalProgress`, `riseProgress`,
    // `outsideTravelScale`), empty without one; the view passes the render time so that its
    // binding follows every frame.
    Q_INVOKABLE QVariantMap suppressionMotion(double renderSeconds) const;

    // The overlay came on screen: the suppression track follows the indicator.
    Q_INVOKABLE void overlayAppeared();
    // The overlay left the screen: the track's clear stops and the overlay is lowered.
    Q_INVOKABLE void overlayDisappeared();

    static QString slotName(OverlayRootSlot slot);

Q_SIGNALS:
    void screensaverSystemActiveChanged();
    void factsChanged();
    void mountedSlotsChanged();
    void slotTableChanged();
    void changeSpringChanged();
    void suppressionIndicatorChanged();

private:
    void updateMountedSlots();
    std::optional<RowSpring> springOfChange(const QStringList& mounted) const;

    void syncSuppressionTrack();
    void updateSuppressionTrackPresence();

    BrowserAwarenessSuppressionTracker* const m_tracker;
    OverlayLayerRegistry* const m_layers;
    NotchShoulder m_currentShoulder = NotchShoulder::left;
    bool m_suppressionIndicatorVisible = false;
    // Set while the suppression indicator's change runs through the track.
    bool m_suppressionIndicatorChanging = false;
    std::optional<RowSpring> m_changeSpring;
    OverlayLayerSlots::RootFacts m_facts;
    QStringList m_mountedSlots;
    // The children that stay once mounted and have been.
    QStringList m_stayingMounted;
};

} // namespace plumora
