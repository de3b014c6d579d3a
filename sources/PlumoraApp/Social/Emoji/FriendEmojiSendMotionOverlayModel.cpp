#include "PlumoraApp/Social/Emoji/FriendEmojiSendMotionOverlayModel.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Rendering/View/NativeSpineCompanionView.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiSendMotion.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCore/Stage/DesktopStageLayout.h"

namespace plumora {

namespace {

using SendPhase = PlumoraFriendEmojiSendPhase;
namespace Motion = FriendEmojiSendMotionFrame;

double sendSecondsSinceReference(const QDateTime& at)
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return at.isValid() ? double(reference.msecsTo(at)) / 1000.0 : 0.0;
}

QString facingName(DesktopCompanionFacing facing)
{
    return facing == DesktopCompanionFacing::right ? QStringLiteral("right") : QStringLiteral("left");
}

// The clip of this phase when the skeleton has one to play: "name", "playback" (the pickup's own
// playback) or "" (the picture or symbol stands in).
// The clip the figure shows in the motion's phase, into `drawing`.
void setClip(FriendEmojiSendMotionDrawing& drawing, const PlumoraFriendEmojiSendMotionState& m)
{
    const auto named = [&](const std::optional<QString>& name) {
        drawing.clip = name ? QStringLiteral("name") : QString();
        drawing.animationName = name.value_or(QString());
    };
    switch (m.phase) {
    case SendPhase::turning:
        named(m.turnAnimationName);
        return;
    case SendPhase::pickup:
        if (m.pickupPlayback)
            drawing.clip = QStringLiteral("playback");
        else
            named(m.departureAnimationName);
        return;
    case SendPhase::departing:
        named(m.departureAnimationName);
        return;
    case SendPhase::returning:
        named(m.returnAnimationName);
        return;
    case SendPhase::away:
        return;
    }
}

} // namespace

FriendEmojiSendMotionOverlayModel::FriendEmojiSendMotionOverlayModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    connect(&m_parts.motion, &FriendEmojiSendMotion::activeFriendEmojiSendMotionChanged, this,
            &FriendEmojiSendMotionOverlayModel::followMotion);
    followMotion();
}

FriendEmojiSendMotionOverlayModel::~FriendEmojiSendMotionOverlayModel() = default;

bool FriendEmojiSendMotionOverlayModel::active() const
{
    return m_parts.motion.activeFriendEmojiSendMotion().has_value();
}

QString FriendEmojiSendMotionOverlayModel::phase() const
{
    const auto& m = m_parts.motion.activeFriendEmojiSendMotion();
    return m ? rawValue(m->phase) : QString();
}

QString FriendEmojiSendMotionOverlayModel::emojiSymbol() const
{
    const auto& m = m_parts.motion.activeFriendEmojiSendMotion();
    return m ? m->request.emoji.symbol : QString();
}

const CompanionPack* FriendEmojiSendMotionOverlayModel::pack() const
{
    const auto& m = m_parts.motion.activeFriendEmojiSendMotion();
    if (m)
        for (const CompanionPack& each : m_parts.companionScene.packs())
            if (each.id() == m->request.senderCompanionID)
                return &each;
    return m_parts.companionScene.selectedPack();
}

QUrl FriendEmojiSendMotionOverlayModel::previewSource() const
{
    const CompanionPack* p = pack();
    return p ? p->previewImageURL().value_or(QUrl()) : QUrl();
}

QString FriendEmojiSendMotionOverlayModel::figureSymbol() const
{
    const CompanionPack* p = pack();
    return p && !p->previewSymbolName().isEmpty() ? p->previewSymbolName() : QStringLiteral("sparkles");
}

NativeSpinePlaybackValue FriendEmojiSendMotionOverlayModel::pickupPlayback() const
{
    const auto& m = m_parts.motion.activeFriendEmojiSendMotion();
    return {m ? m->pickupPlayback : std::nullopt};
}

void FriendEmojiSendMotionOverlayModel::followMotion()
{
    const auto& m = m_parts.motion.activeFriendEmojiSendMotion();
    const std::shared_ptr<NativeSpineScene> scene = m ? m->companionScene : nullptr;
    if (scene != m_sceneHeld) {
        if (m_scene)
            m_scene->deleteLater();
        m_sceneHeld = scene;
        m_scene = scene ? new NativeSpineSceneReference(scene, this) : nullptr;
    }
    Q_EMIT motionChanged();
}

Motion::Geometry FriendEmojiSendMotionOverlayModel::geometry() const
{
    const auto& m = m_parts.motion.activeFriendEmojiSendMotion();
    const CompanionPack* p = pack();
    const std::optional<QString> packID = p ? std::optional(p->id()) : std::nullopt;
    const QSizeF stage = m_parts.stageState.stageViewport().size();
    const QSizeF avatar = m_parts.stageState.avatarSize();
    const QSizeF shadow = m_parts.stageState.shadowSize();
    // The companion's home is where it stood when the motion began.
    const DesktopStageLayout home =
        DesktopStageLayout::make(m ? m->homeProgress : 0.5, 0, stage, avatar, shadow.height(), packID);
    const double foot = m && m->companionScene ? m->companionScene->footCenterXOffset(avatar, 1) : 0.0;
    return {.homeOrigin = home.origin,
            .homeShadowCenter = home.shadowCenter,
            .footCenterCorrection = foot,
            .shadowScale = 1,
            .avatarSize = avatar,
            .shadowSize = shadow,
            .stageSize = stage,
            .placement = CourierFigurePlacement::place(packID, m_parts.placement.desktopAvatarSize(p), stage,
                                                       CourierFigurePlacement::Role::courier, 0, 0, {})};
}

FriendEmojiSendMotionDrawing FriendEmojiSendMotionOverlayModel::frame(double renderSeconds) const
{
    const auto& m = m_parts.motion.activeFriendEmojiSendMotion();
    if (!m)
        return {};
    const double phaseStart = sendSecondsSinceReference(m->phaseStartedAt);
    const double elapsed = renderSeconds - phaseStart;
    const Motion::Frame f = Motion::frame(*m, geometry(), elapsed);
    const QSizeF avatar = m_parts.stageState.avatarSize();
    FriendEmojiSendMotionDrawing drawing{
        .drawn = f.drawn,
        .facing = facingName(f.facing),
        .figureX = f.figureOrigin.x(),
        .figureY = f.figureOrigin.y(),
        .figureWidth = avatar.width(),
        .figureHeight = avatar.height(),
        .timelineTime = Motion::figureTimelineSeconds(*m, renderSeconds, phaseStart, elapsed),
        .shadowX = f.shadowCenter.x() - f.shadowSize.width() / 2,
        .shadowY = f.shadowCenter.y() - f.shadowSize.height() / 2,
        .shadowWidth = f.shadowSize.width(),
        .shadowHeight = f.shadowSize.height(),
        .badgeShown = f.drawn && f.badgeShown,
        .badgeX = f.badgeOrigin.x(),
        .badgeY = f.badgeOrigin.y(),
    };
    setClip(drawing, *m);
    return drawing;
}

} // namespace plumora
