#pragma once

#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryCards.h"
#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryStage.h"
#include "PlumoraApp/Social/Gifts/FriendGiftFigureFrame.h"
#include "PlumoraApp/Social/Gifts/PlumoraFriendGiftDeliveryModels.h"
#include "PlumoraCore/Stage/CourierFigurePlacement.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace plumora {

class AccessibilitySettings;
class AppSettingsModel;
class Clock;
class CompanionPack;
class CompanionSceneModel;
class DesktopCompanionStageState;
class FriendGiftCourierTuning;
class FriendGiftDeliveryFlow;
class FriendGiftDevPreview;
class NativeSpineScene;
class NativeSpineSceneReference;
class PlacementModel;
class RewardRevealHoldToOpen;

// The presented gift delivery as the overlay draws it: the cards' texts and buttons, the box, and
// on every frame the courier's and the receiver's places, clips and facings from the pure stage
// geometry. The view binds to these and forwards its buttons here. Main thread.
class FriendGiftDeliveryOverlayModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the gifts composition")
    Q_MOC_INCLUDE("PlumoraApp/Companion/CompanionSceneModel.h")
    Q_MOC_INCLUDE("PlumoraApp/Rendering/View/NativeSpineCompanionView.h")
    Q_MOC_INCLUDE("PlumoraApp/Rewards/Reveal/RewardRevealHoldToOpen.h")
    Q_PROPERTY(bool presented READ presented NOTIFY deliveryChanged)
    // "notification", "delivering", "boxReady", "revealing", "completing"; "" when none.
    Q_PROPERTY(QString phase READ phase NOTIFY deliveryChanged)
    Q_PROPERTY(QString cardMessage READ cardMessage NOTIFY deliveryChanged)
    Q_PROPERTY(QString acceptLabel READ acceptLabel NOTIFY deliveryChanged)
    Q_PROPERTY(QString acceptAccessibleName READ acceptAccessibleName NOTIFY deliveryChanged)
    Q_PROPERTY(bool acceptPending READ acceptPending NOTIFY deliveryChanged)
    // The hold-to-open box stands while a box waits to be opened.
    Q_PROPERTY(bool showsHoldToOpen READ showsHoldToOpen NOTIFY deliveryChanged)
    Q_PROPERTY(plumora::RewardRevealHoldToOpen* hold READ hold CONSTANT)
    // The user's own companion, drawn as the receiver while the delivery owns it.
    Q_PROPERTY(plumora::CompanionSceneModel* companionStage READ companionStage CONSTANT)
    Q_PROPERTY(bool revealOpened READ revealOpened NOTIFY deliveryChanged)
    Q_PROPERTY(QString revealLabel READ revealLabel NOTIFY deliveryChanged)
    Q_PROPERTY(QString revealTitle READ revealTitle NOTIFY deliveryChanged)
    Q_PROPERTY(QString rewardSymbol READ rewardSymbol NOTIFY deliveryChanged)
    Q_PROPERTY(bool rewardIsTokens READ rewardIsTokens NOTIFY deliveryChanged)
    // The accessory's icon picture; empty draws the symbol.
    Q_PROPERTY(QUrl rewardIconSource READ rewardIconSource NOTIFY deliveryChanged)
    Q_PROPERTY(QString finishText READ finishText NOTIFY deliveryChanged)
    Q_PROPERTY(bool finishBusy READ finishBusy NOTIFY deliveryChanged)
    Q_PROPERTY(bool finishEnabled READ finishEnabled NOTIFY deliveryChanged)
    // The two figures' art: the courier's loaded skeleton (none falls back to picture, then
    // symbol) and the user's own companion.
    Q_PROPERTY(plumora::NativeSpineSceneReference* courierScene READ courierScene NOTIFY deliveryChanged)
    Q_PROPERTY(QUrl courierPreviewSource READ courierPreviewSource NOTIFY deliveryChanged)
    Q_PROPERTY(QString courierSymbol READ courierSymbol NOTIFY deliveryChanged)
    // The stage inside the overlay, and this frame's figures: maps with x, y, width, height,
    // drawn, opacity, animationName, animationLoops, timelineTime, facing and the shadow's
    // shadowX, shadowY, shadowWidth, shadowHeight (stage coordinates).
    Q_PROPERTY(QRectF stageViewport READ stageViewport NOTIFY frameChanged)
    Q_PROPERTY(plumora::FriendGiftFigureFrame courier READ courier NOTIFY frameChanged)
    Q_PROPERTY(plumora::FriendGiftFigureFrame receiver READ receiver NOTIFY frameChanged)

public:
    struct Parts
    {
        Clock& clock;
        FriendGiftDeliveryFlow& flow;
        const CompanionSceneModel& companionScene;
        const PlacementModel& placement;
        const DesktopCompanionStageState& stageState;
        const AppSettingsModel& settings;
        const AccessibilitySettings* accessibility = nullptr;
        // The developer's courier tuning; none draws the courier untuned.
        const FriendGiftCourierTuning* tuning = nullptr;
        // The developer's staged gift, shown instead of the live one while set.
        FriendGiftDevPreview* preview = nullptr;
    };
    explicit FriendGiftDeliveryOverlayModel(const Parts& parts, QObject* parent = nullptr);
    ~FriendGiftDeliveryOverlayModel() override;

    bool presented() const;
    QString phase() const;
    QString cardMessage() const;
    QString acceptLabel() const;
    QString acceptAccessibleName() const;
    bool acceptPending() const;
    bool showsHoldToOpen() const;
    RewardRevealHoldToOpen* hold() const { return m_hold.get(); }
    CompanionSceneModel* companionStage() const;
    bool revealOpened() const;
    QString revealLabel() const;
    QString revealTitle() const;
    QString rewardSymbol() const;
    bool rewardIsTokens() const;
    QUrl rewardIconSource() const { return m_rewardIcon; }
    QString finishText() const;
    bool finishBusy() const;
    bool finishEnabled() const;
    NativeSpineSceneReference* courierScene() const { return m_courierScene; }
    QUrl courierPreviewSource() const;
    QString courierSymbol() const;
    QRectF stageViewport() const { return m_viewport; }
    FriendGiftFigureFrame courier() const { return m_courier; }
    FriendGiftFigureFrame receiver() const { return m_receiver; }

    // The placements of both figures on a stage of `stageSize`.
    CourierFigurePlacement courierPlacement(QSizeF stageSize) const;
    CourierFigurePlacement receiverPlacement(QSizeF stageSize) const;

    // One frame at the clock's now: places both figures and, while delivering, posts the route's
    // timing back to the flow when it moved (never during the evaluation itself).
    Q_INVOKABLE void advance();
    Q_INVOKABLE void accept();
    Q_INVOKABLE void finish();

Q_SIGNALS:
    void deliveryChanged();
    void frameChanged();

private:
    bool previewShown() const;
    const std::optional<PlumoraFriendGiftDeliveryState>& shown() const;
    void followDelivery();
    const CompanionPack* senderPack() const;
    FriendGiftDeliveryCards::Reveal reveal() const;
    void updateCourierFootMetrics();

    Parts m_parts;
    std::unique_ptr<RewardRevealHoldToOpen> m_hold;
    // Owned (a child), replaced when the courier's scene changes.
    NativeSpineSceneReference* m_courierScene = nullptr;
    std::shared_ptr<NativeSpineScene> m_courierSceneHeld;
    QString m_courierSceneCacheID;
    double m_courierFootMargin = 0;
    double m_courierFootCenterCorrection = 0;
    QUrl m_rewardIcon;
    QRectF m_viewport;
    FriendGiftFigureFrame m_courier;
    FriendGiftFigureFrame m_receiver;
    bool m_writeBackPosted = false;
};

} // namespace plumora
