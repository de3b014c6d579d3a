#pragma once

#include "PlumoraApp/Rendering/View/NativeSpinePlaybackValue.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiSendMotionDrawing.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiSendMotionFrame.h"

#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace plumora {

class CompanionPack;
class CompanionSceneModel;
class DesktopCompanionStageState;
class FriendEmojiSendMotion;
class NativeSpineScene;
class NativeSpineSceneReference;
class PlacementModel;

// The user's companion carrying a sent emoji off the stage and back, as the stage's emoji layer
// draws it: the figure's art and, for each render instant, the frame of the pure motion geometry
// at the resting companion's place. Main thread.
class FriendEmojiSendMotionOverlayModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the emoji composition")
    Q_MOC_INCLUDE("PlumoraApp/Rendering/View/NativeSpineCompanionView.h")
    Q_PROPERTY(bool active READ active NOTIFY motionChanged)
    // "turning", "pickup", "departing", "away", "returning"; "" when none.
    Q_PROPERTY(QString phase READ phase NOTIFY motionChanged)
    Q_PROPERTY(QString emojiSymbol READ emojiSymbol NOTIFY motionChanged)
    // The companion's art: its live scene, else its picture, else its symbol.
    Q_PROPERTY(plumora::NativeSpineSceneReference* scene READ scene NOTIFY motionChanged)
    Q_PROPERTY(QUrl previewSource READ previewSource NOTIFY motionChanged)
    Q_PROPERTY(QString figureSymbol READ figureSymbol NOTIFY motionChanged)
    // The pickup's own playback, which the skeleton plays while the emoji is picked up.
    Q_PROPERTY(plumora::NativeSpinePlaybackValue pickupPlayback READ pickupPlayback NOTIFY motionChanged)

public:
    struct Parts
    {
        const FriendEmojiSendMotion& motion;
        const CompanionSceneModel& companionScene;
        const PlacementModel& placement;
        const DesktopCompanionStageState& stageState;
    };
    explicit FriendEmojiSendMotionOverlayModel(const Parts& parts, QObject* parent = nullptr);
    ~FriendEmojiSendMotionOverlayModel() override;

    bool active() const;
    QString phase() const;
    QString emojiSymbol() const;
    NativeSpineSceneReference* scene() const { return m_scene; }
    QUrl previewSource() const;
    QString figureSymbol() const;
    NativeSpinePlaybackValue pickupPlayback() const;

    // What the stage knows of the resting companion, for the motion's geometry.
    FriendEmojiSendMotionFrame::Geometry geometry() const;

    // The frame at `renderSeconds` (seconds since 2001-01-01 UTC on the program's clock): whether
    // anything is drawn; the figure's frame, facing, clip, playback kind and clip time; the
    // shadow's rectangle; the badge's place. Nothing drawn without a motion.
    Q_INVOKABLE plumora::FriendEmojiSendMotionDrawing frame(double renderSeconds) const;

Q_SIGNALS:
    void motionChanged();

private:
    void followMotion();
    const CompanionPack* pack() const;

    Parts m_parts;
    NativeSpineSceneReference* m_scene = nullptr;
    std::shared_ptr<NativeSpineScene> m_sceneHeld;
};

} // namespace plumora
