#pragma once

#include "PlumoraAppSupport/Clock.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace plumora {

class DesktopRadialHoldPress;

// The radial action menu's reveal as the stage's radial layer shows it: the buttons mount when
// the menu opens and appear one after another (chat, menu, mute, nook, 0.05 s apart),
// leave in the reverse order when it closes, and unmount 0.44 s after the close began. A newer
// open or close makes every pending step of the earlier one do nothing. A guest has one profile
// button that mounts and unmounts at once. Also the hover label's owner. Main thread.
class DesktopRadialMenuPresentation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the interaction controller")
    // The menu's buttons are in the view tree.
    Q_PROPERTY(bool mounted READ radialMenuMounted NOTIFY radialMenuMountedChanged)
    // The ids of the buttons shown now, in the order they appeared.
    Q_PROPERTY(QStringList visibleIDs READ radialVisibleIDs NOTIFY radialVisibleIDsChanged)
    // The hovered button's id and title; empty when no label shows.
    Q_PROPERTY(QString hoverSourceID READ hoverSourceID NOTIFY radialHoverStateChanged)
    Q_PROPERTY(QString hoverTitle READ hoverTitle NOTIFY radialHoverStateChanged)
    // Seconds of a button's appear or leave animation (short with reduce motion).
    Q_PROPERTY(double revealAnimationSeconds READ revealAnimationSeconds NOTIFY menuVisibleChanged)
    // The action menu is open (the buttons take clicks only then).
    Q_PROPERTY(bool menuVisible READ menuVisible NOTIFY menuVisibleChanged)
    // The nook button's press, whose hold sends the companion away as well.
    Q_PROPERTY(plumora::DesktopRadialHoldPress* nookPress READ nookPress CONSTANT)

public:
    static constexpr double revealStepSeconds = 0.05;
    static constexpr double unmountDelaySeconds = 0.44;
    static constexpr double reducedMotionUnmountDelaySeconds = 0.24;
    static const QStringList& revealOrder();

    explicit DesktopRadialMenuPresentation(Clock& clock, QObject* parent = nullptr);
    ~DesktopRadialMenuPresentation() override;

    // Follows the menu's visibility: `guest` shows the profile button alone.
    void syncRadialMenuPresentation(bool isVisible, bool guest, bool reduceMotion);
    // A title shows the label for `sourceID`; an empty title hides it only when that control's
    // label is the one showing.
    Q_INVOKABLE void updateRadialHoverTitle(const QString& sourceID, const QString& title);
    // The rectangles round the buttons (`positions` by id, as the stage gives them) in which the
    // companion ignores the pointer: the signed-in user's buttons, or the guest's profile button.
    Q_INVOKABLE QVariantList exclusionRects(const QVariantMap& positions, bool guest) const;
    bool menuVisible() const { return m_menuVisible; }

    bool radialMenuMounted() const { return m_mounted; }
    const QStringList& radialVisibleIDs() const { return m_visibleIDs; }
    std::uint64_t radialSequenceGeneration() const { return m_generation; }
    QString hoverSourceID() const { return m_hoverSourceID.value_or(QString()); }
    QString hoverTitle() const { return m_hoverTitle.value_or(QString()); }
    double revealAnimationSeconds() const { return m_reduceMotion ? 0.01 : 0.22; }
    DesktopRadialHoldPress* nookPress() const { return m_nookPress; }

Q_SIGNALS:
    void radialMenuMountedChanged();
    void radialVisibleIDsChanged();
    void radialHoverStateChanged();
    void menuVisibleChanged();

private:
    void setMounted(bool mounted);
    void clearHover();
    void after(double seconds, std::function<void()> step);

    Clock& m_clock;
    DesktopRadialHoldPress* const m_nookPress;
    bool m_mounted = false;
    bool m_menuVisible = false;
    bool m_reduceMotion = false;
    QStringList m_visibleIDs;
    std::uint64_t m_generation = 0;
    std::optional<QString> m_hoverSourceID;
    std::optional<QString> m_hoverTitle;
    std::vector<Clock::TimerId> m_timers;
};

// A press on a radial button that offers a second function when held: a hold of 1.1 s runs the
// hold action once, a shorter press is a click and runs the click action on release. From 0.08 s
// the button previews the hold function. Ticks run on the clock at 60 Hz and are handled where
// they fire, so a release always sees the latest one and none arrives after it. Main thread.
class DesktopRadialHoldPress : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the radial menu")
    Q_PROPERTY(bool pressed READ isPressed NOTIFY holdStateChanged)
    // Share of the hold time elapsed, 0 to 1.
    Q_PROPERTY(double holdProgress READ holdProgress NOTIFY holdStateChanged)
    // The button shows the hold function's face.
    Q_PROPERTY(bool previewVisible READ holdPreviewVisible NOTIFY holdStateChanged)

public:
    static constexpr double holdSeconds = 1.1;
    static constexpr double previewAfterSeconds = 0.08;
    static constexpr double tickSeconds = 1.0 / 60.0;

    DesktopRadialHoldPress(Clock& clock, QObject* parent = nullptr);
    ~DesktopRadialHoldPress() override;

    Q_INVOKABLE void pressBegan();
    Q_INVOKABLE void pressEnded();
    // The button left the view: no action, the hold stops.
    Q_INVOKABLE void disappeared();

    bool isPressed() const { return m_pressed; }
    double holdProgress() const { return m_progress; }
    bool holdPreviewVisible() const { return m_previewVisible; }
    bool holdCompleted() const { return m_completed; }
    bool holdTimerRunning() const { return m_timer.has_value(); }

Q_SIGNALS:
    void holdStateChanged();
    // A press released before the hold time: the button's click function.
    void clicked();
    // A press held the whole hold time: the hold function, once.
    void held();

private:
    void scheduleTick(std::uint64_t press);
    void tick(std::uint64_t press);
    void stopHold(bool resetCompletion);

    Clock& m_clock;
    bool m_pressed = false;
    double m_progress = 0;
    bool m_previewVisible = false;
    bool m_completed = false;
    Duration m_startedAt{};
    std::uint64_t m_press = 0;
    std::optional<Clock::TimerId> m_timer;
};

} // namespace plumora
