#pragma once

#include "PlumoraAppSupport/ClockTimer.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace plumora {

class CompanionSceneModel;
class DesktopCursorAttention;
class DesktopOrbitalPatting;
class DesktopStageModel;
class PointerSource;
class ScreenProvider;

// Samples the pointer 24 times a second while the stage shows it with a companion on it, also
// over other programs' windows where no mouse event reaches the overlay: the pointer as a stage point of the
// screen the companion lives on (x from the left edge of its visible frame, y down from its top edge; none
// off that frame), none inside any exclusion rectangle (the open radial buttons), handed to
// petting and then to the gaze. Switching it off sends one last empty sample, so petting and gaze
// let go. It never takes the mouse. Where the pointer reports its moves it rests while the
// pointer does: it samples from a move until a second after the last one, and throughout while
// the radial menu is open or a petting runs (both act on time passing). Main thread.
class DesktopCursorAttentionTracker : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The stage shows the tracker: it samples.
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QSizeF stageSize READ stageSize WRITE setStageSize NOTIFY stageSizeChanged)
    Q_PROPERTY(QSizeF avatarSize READ avatarSize WRITE setAvatarSize NOTIFY avatarSizeChanged)
    // Stage rectangles (QRectF values) in which the pointer is ignored.
    Q_PROPERTY(QVariantList exclusionRects READ exclusionRectList WRITE setExclusionRectList NOTIFY
                   exclusionRectsChanged)

public:
    static constexpr double samplesPerSecond = 24;
    // How long after the pointer's last move the samples go on.
    static constexpr double settleSeconds = 1.0;

    struct Parts
    {
        Clock& clock;
        const DesktopStageModel& stage;
        // Whether a companion is on the stage (a guest has none).
        const CompanionSceneModel& scene;
        // Who takes each sample, in this order: petting first, then the gaze.
        DesktopOrbitalPatting& patting;
        DesktopCursorAttention& attention;
        // Null: there is never a pointer.
        const ScreenProvider* screens = nullptr;
        const PointerSource* pointer = nullptr;
    };

    explicit DesktopCursorAttentionTracker(Parts parts, QObject* parent = nullptr);
    ~DesktopCursorAttentionTracker() override;

    bool isActive() const { return m_active; }
    // On: one sample at once, then every 1/24 s. Off: one final empty sample.
    void setActive(bool active);
    // Whether samples are being taken now.
    bool isSampling() const { return m_timer.isActive(); }
    QSizeF stageSize() const { return m_stageSize; }
    void setStageSize(QSizeF size);
    QSizeF avatarSize() const { return m_avatarSize; }
    void setAvatarSize(QSizeF size);
    const std::vector<QRectF>& exclusionRects() const { return m_exclusionRects; }
    void setExclusionRects(std::vector<QRectF> rects);
    QVariantList exclusionRectList() const;
    void setExclusionRectList(const QVariantList& rects);

    // The pointer on the companion's screen as a stage point; none off its visible frame or
    // without a screen.
    std::optional<QPointF> currentMouseStagePoint() const;
    // Takes one sample and hands it on.
    void updateAttention();

Q_SIGNALS:
    void activeChanged();
    void stageSizeChanged();
    void avatarSizeChanged();
    void exclusionRectsChanged();

private:
    void deliver(const std::optional<QPointF>& point);
    bool companionOnStage() const;
    void updateSampling();
    void follow();
    void sampleTick();
    bool followsMotion() const;

    Parts m_parts;
    bool m_active = false;
    bool m_sampling = false;
    Duration m_lastMoveAt{0};
    QSizeF m_stageSize;
    QSizeF m_avatarSize;
    std::vector<QRectF> m_exclusionRects;
    ClockTimer m_timer;
};

} // namespace plumora
