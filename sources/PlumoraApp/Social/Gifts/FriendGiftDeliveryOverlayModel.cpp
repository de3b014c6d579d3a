#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryOverlayModel.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Rendering/View/NativeSpineCompanionView.h"
#include "PlumoraApp/Rewards/Reveal/RewardRevealHoldToOpen.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Shop/AccessoryThumbnailCache.h"
#include "PlumoraApp/Social/Gifts/FriendGiftCourierTuning.h"
#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryCards.h"
#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryFlow.h"
#include "PlumoraApp/Social/Gifts/FriendGiftDevPreview.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"
#include "PlumoraPlatformKit/Accessibility/AccessibilitySettings.h"

#include <QTimer>

#include <cmath>

namespace plumora {

namespace {

using Phase = PlumoraFriendGiftDeliveryPhase;

double elapsedSecondsBetween(const QDateTime& from, const QDateTime& to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    const double seconds = double(from.msecsTo(to)) / 1000.0;
    return std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
}

FriendGiftFigureFrame figureFrame(const FriendGiftFigurePose& pose, QPointF origin, QSizeF size,
                                  QPointF shadowCenter, QSizeF shadowSize)
{
    return {.x = origin.x(),
            .y = origin.y(),
            .width = size.width(),
            .height = size.height(),
            .drawn = pose.drawn,
            .opacity = pose.opacity,
            .animationName = pose.animationName.value_or(QString()),
            .animationLoops = pose.animationLoops,
            .timelineTime = pose.timelineTime,
            .facing = pose.facing == DesktopCompanionFacing::right ? QStringLiteral("right")
                                                                   : QStringLiteral("left"),
            .shadowX = shadowCenter.x() - shadowSize.width() / 2,
            .shadowY = shadowCenter.y() - shadowSize.height() / 2,
            .shadowWidth = shadowSize.width(),
            .shadowHeight = shadowSize.height()};
}

} // namespace

FriendGiftDeliveryOverlayModel::FriendGiftDeliveryOverlayModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_hold(std::make_unique<RewardRevealHoldToOpen>(parts.clock))
{
    connect(&m_parts.flow, &FriendGiftDeliveryFlow::activeFriendGiftDeliveryChanged, this,
            &FriendGiftDeliveryOverlayModel::followDelivery);
    if (m_parts.tuning)
        connect(m_parts.tuning, &FriendGiftCourierTuning::tuningChanged, this,
                &FriendGiftDeliveryOverlayModel::advance);
    if (m_parts.preview)
        connect(m_parts.preview, &FriendGiftDevPreview::previewChanged, this,
                &FriendGiftDeliveryOverlayModel::followDelivery);
    connect(m_hold.get(), &RewardRevealHoldToOpen::opened, this, [this] {
        if (previewShown())
            m_parts.preview->openDevFriendGiftPreviewBox();
        else
            m_parts.flow.openActiveFriendGiftBox();
    });
    followDelivery();
}

FriendGiftDeliveryOverlayModel::~FriendGiftDeliveryOverlayModel() = default;

bool FriendGiftDeliveryOverlayModel::previewShown() const
{
    return m_parts.preview && m_parts.preview->devFriendGiftDeliveryPreview().has_value();
}

const std::optional<PlumoraFriendGiftDeliveryState>& FriendGiftDeliveryOverlayModel::shown() const
{
    // The developer's preview stands in front of the live delivery while it is set.
    return previewShown() ? m_parts.preview->devFriendGiftDeliveryPreview()
                          : m_parts.flow.activeFriendGiftDelivery();
}

CompanionSceneModel* FriendGiftDeliveryOverlayModel::companionStage() const
{
    // A QML property cannot hold a const object; the view only reads the scene it draws.
    return const_cast<CompanionSceneModel*>(&m_parts.companionScene);
}

bool FriendGiftDeliveryOverlayModel::presented() const
{
    return shown().has_value();
}

QString FriendGiftDeliveryOverlayModel::phase() const
{
    const auto& d = shown();
    return d ? rawValue(d->phase) : QString();
}

QString FriendGiftDeliveryOverlayModel::cardMessage() const
{
    const auto& d = shown();
    return d ? FriendGiftDeliveryCards::notificationMessage(*d) : QString();
}

QString FriendGiftDeliveryOverlayModel::acceptLabel() const
{
    const auto& d = shown();
    return d ? FriendGiftDeliveryCards::acceptLabel(*d) : QStringLiteral("Accept");
}

QString FriendGiftDeliveryOverlayModel::acceptAccessibleName() const
{
    const auto& d = shown();
    return QStringLiteral("Accept gift from ") + (d ? d->gift.senderDisplayName : QString());
}

bool FriendGiftDeliveryOverlayModel::acceptPending() const
{
    const auto& d = shown();
    return d && d->acceptPending;
}

bool FriendGiftDeliveryOverlayModel::showsHoldToOpen() const
{
    const auto& d = shown();
    return d && d->phase == Phase::boxReady &&
           m_parts.settings.featureFlags().rewardRevealV2 == PlumoraFeatureAvailability::enabled;
}

FriendGiftDeliveryCards::Reveal FriendGiftDeliveryOverlayModel::reveal() const
{
    const auto& d = shown();
    if (d)
        return FriendGiftDeliveryCards::reveal(*d);
    FriendGiftDeliveryCards::Reveal none;
    none.symbolName = QStringLiteral("sparkles");
    none.finishText = QStringLiteral("Done");
    return none;
}

bool FriendGiftDeliveryOverlayModel::revealOpened() const
{
    return reveal().opened;
}
QString FriendGiftDeliveryOverlayModel::revealLabel() const
{
    return reveal().label;
}
QString FriendGiftDeliveryOverlayModel::revealTitle() const
{
    return reveal().title;
}
QString FriendGiftDeliveryOverlayModel::rewardSymbol() const
{
    return reveal().symbolName;
}
bool FriendGiftDeliveryOverlayModel::rewardIsTokens() const
{
    return reveal().tokens;
}
QString FriendGiftDeliveryOverlayModel::finishText() const
{
    return reveal().finishText;
}
bool FriendGiftDeliveryOverlayModel::finishBusy() const
{
    return reveal().finishBusy;
}
bool FriendGiftDeliveryOverlayModel::finishEnabled() const
{
    return reveal().finishEnabled;
}

const CompanionPack* FriendGiftDeliveryOverlayModel::senderPack() const
{
    const auto& d = shown();
    if (!d)
        return nullptr;
    for (const CompanionPack& pack : m_parts.companionScene.packs())
        if (pack.id() == d->gift.senderCompanionID)
            return &pack;
    return nullptr;
}

QUrl FriendGiftDeliveryOverlayModel::courierPreviewSource() const
{
    const CompanionPack* pack = senderPack();
    return pack ? pack->previewImageURL().value_or(QUrl()) : QUrl();
}

QString FriendGiftDeliveryOverlayModel::courierSymbol() const
{
    const CompanionPack* pack = senderPack();
    return pack && !pack->previewSymbolName().isEmpty() ? pack->previewSymbolName()
                                                        : QStringLiteral("sparkles");
}

CourierFigurePlacement FriendGiftDeliveryOverlayModel::courierPlacement(QSizeF stageSize) const
{
    const CompanionPack* pack = senderPack();
    return CourierFigurePlacement::place(
        pack ? std::optional(pack->id()) : std::nullopt, m_parts.placement.desktopAvatarSize(pack), stageSize,
        CourierFigurePlacement::Role::courier, m_courierFootMargin, 0,
        m_parts.tuning ? m_parts.tuning->tuning() : CourierFigurePlacement::Tuning{});
}

CourierFigurePlacement FriendGiftDeliveryOverlayModel::receiverPlacement(QSizeF stageSize) const
{
    const CompanionPack* pack = m_parts.companionScene.selectedPack();
    return CourierFigurePlacement::place(pack ? std::optional(pack->id()) : std::nullopt,
                                         m_parts.placement.desktopAvatarSize(pack), stageSize,
                                         CourierFigurePlacement::Role::receiver, 0, 0, {});
}

void FriendGiftDeliveryOverlayModel::followDelivery()
{
    const auto& d = shown();
    const std::shared_ptr<NativeSpineScene> scene = d ? d->companionScene : nullptr;
    if (scene != m_courierSceneHeld) {
        if (m_courierScene)
            m_courierScene->deleteLater();
        m_courierSceneHeld = scene;
        m_courierScene = scene ? new NativeSpineSceneReference(scene, this) : nullptr;
    }
    updateCourierFootMetrics();

    m_rewardIcon = QUrl();
    if (d && d->rewardAccessory && d->rewardAccessory->variationID) {
        for (const CompanionPack& pack : m_parts.companionScene.packs()) {
            if (pack.id() != d->rewardAccessory->packID)
                continue;
            if (const auto file = AccessoryThumbnailCache::shared().rememberedFile(
                    pack, d->rewardAccessory->accessoryID, *d->rewardAccessory->variationID))
                m_rewardIcon = QUrl::fromLocalFile(*file);
            break;
        }
    }
    m_hold->setEnabled(showsHoldToOpen());
    if (!d)
        m_writeBackPosted = false;
    Q_EMIT deliveryChanged();
    advance();
}

void FriendGiftDeliveryOverlayModel::updateCourierFootMetrics()
{
    const CompanionPack* pack = senderPack();
    const QString cacheID = (pack ? pack->id() : QString()) + u'|' +
                            (m_courierSceneHeld ? QStringLiteral("loaded") : QStringLiteral("pending"));
    if (cacheID == m_courierSceneCacheID)
        return;
    m_courierSceneCacheID = cacheID;
    if (!m_courierSceneHeld) {
        m_courierFootMargin = 0;
        m_courierFootCenterCorrection = 0;
        return;
    }
    const QSizeF size = m_parts.placement.desktopAvatarSize(pack);
    m_courierFootMargin = m_courierSceneHeld->bottomContentMargin(size);
    m_courierFootCenterCorrection = m_courierSceneHeld->footCenterXOffset(size, 1);
}

void FriendGiftDeliveryOverlayModel::advance()
{
    const auto& d = shown();
    const QRectF viewport = m_parts.stageState.stageViewport();
    if (!d || d->phase == Phase::notification || viewport.width() <= 0 || viewport.height() <= 0) {
        if (m_viewport != viewport) {
            m_viewport = viewport;
            Q_EMIT frameChanged();
        }
        return;
    }
    const QSizeF stage = viewport.size();
    const CourierFigurePlacement receiver = receiverPlacement(stage);
    const CourierFigurePlacement courier = courierPlacement(stage);
    const FriendGiftDeliveryRouteMetrics route =
        FriendGiftDeliveryStage::route(stage.width(), m_parts.stageState.figureOrigin(), receiver.figureSize,
                                       courier.figureSize.width(), receiver.figureOriginY);
    const FriendGiftRouteTiming timing = FriendGiftDeliveryStage::routeTiming(
        route, stage.width(), d->travelPace, d->travelAuthoredSpeed, d->dropDuration);
    const PlumoraFriendGiftDeliveryState timed = FriendGiftDeliveryStage::timed(*d, timing);
    if (FriendGiftDeliveryStage::needsTimingWriteBack(*d, timing) && !m_writeBackPosted) {
        // Posted, never during the evaluation: the flow re-times its timer from it.
        m_writeBackPosted = true;
        const bool preview = previewShown();
        QTimer::singleShot(0, this, [this, gift = d->gift.id, timing, preview] {
            m_writeBackPosted = false;
            if (preview && m_parts.preview)
                m_parts.preview->updatePreviewTravelDurations(gift, timing.enterDuration,
                                                              timing.exitDuration);
            else
                m_parts.flow.updatePresentedFriendGiftDeliveryTravelDurations(gift, timing.enterDuration,
                                                                              timing.exitDuration);
        });
    }

    const QDateTime now = m_parts.clock.now();
    const bool reduceMotion = m_parts.accessibility && m_parts.accessibility->reduceMotion();
    const double sincePhase = elapsedSecondsBetween(timed.phaseStartedAt, now);
    const double elapsed = reduceMotion ? timed.deliveryDuration : sincePhase;
    const std::optional<double> sinceExit =
        timed.senderExitStartedAt ? std::optional(elapsedSecondsBetween(*timed.senderExitStartedAt, now))
                                  : std::nullopt;
    const FriendGiftStageFrame frame =
        FriendGiftDeliveryStage::frame(timed, route, elapsed, sincePhase, sinceExit);

    const bool courierRight = frame.courier.facing == DesktopCompanionFacing::right;
    const double courierCenter =
        frame.courier.position.x() + (m_parts.tuning ? m_parts.tuning->horizontalOffset() : 0.0) +
        DesktopStageMath::turnFacingHorizontalCorrection(courier.packID, courierRight);
    const QSizeF cs = courier.figureSize;
    m_courier = figureFrame(
        frame.courier, QPointF(courierCenter - cs.width() / 2, courier.figureOriginY), cs,
        QPointF(courierCenter + m_courierFootCenterCorrection * courier.figureScale, courier.shadowCenterY),
        courier.shadowSize);

    const bool receiverRight = frame.receiver.facing == DesktopCompanionFacing::right;
    const QSizeF rs = receiver.figureSize;
    const double receiverCenter =
        frame.receiver.position.x() + rs.width() / 2 +
        DesktopStageMath::turnFacingHorizontalCorrection(receiver.packID, receiverRight);
    const std::shared_ptr<NativeSpineScene> receiverScene = m_parts.companionScene.companionScene();
    const double receiverFoot =
        receiverScene ? receiverScene->footCenterXOffset(rs, receiverRight ? -1.0f : 1.0f) : 0;
    m_receiver =
        figureFrame(frame.receiver, QPointF(receiverCenter - rs.width() / 2, frame.receiver.position.y()), rs,
                    QPointF(receiverCenter + receiverFoot, receiver.shadowCenterY), receiver.shadowSize);
    m_viewport = viewport;
    Q_EMIT frameChanged();
}

void FriendGiftDeliveryOverlayModel::accept()
{
    if (previewShown())
        m_parts.preview->acceptDevFriendGiftPreview();
    else
        m_parts.flow.acceptActiveFriendGift();
}

void FriendGiftDeliveryOverlayModel::finish()
{
    if (previewShown())
        m_parts.preview->dismissDevFriendGiftReveal();
    else
        m_parts.flow.dismissActiveFriendGiftReveal();
}

} // namespace plumora
