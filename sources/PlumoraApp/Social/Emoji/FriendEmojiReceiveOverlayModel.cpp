#include "PlumoraApp/Social/Emoji/FriendEmojiReceiveOverlayModel.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionSceneLoading.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Rendering/View/NativeSpineCompanionView.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiReceive.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCore/Models/Social/PlumoraPeerText.h"
#include "PlumoraPlatformKit/Accessibility/AccessibilitySettings.h"

#include <QPointer>

namespace plumora {

namespace {

using Style = PlumoraFriendEmojiReceivePresentationStyle;
using ReceivePhase = PlumoraFriendEmojiReceivePhase;
using Role = CourierFigurePlacement::Role;
namespace Stages = FriendEmojiReceiveStages;

QString styleName(Style style)
{
    switch (style) {
    case Style::screenEdgeCourier:
        return QStringLiteral("screenEdgeCourier");
    case Style::stationaryNotch:
        return QStringLiteral("stationaryNotch");
    case Style::screenEdgePeek:
        return QStringLiteral("screenEdgePeek");
    case Style::stationaryDock:
        return QStringLiteral("stationaryDock");
    case Style::dockUndersidePeek:
        return QStringLiteral("dockUndersidePeek");
    }
    return {};
}

double receiveSecondsSinceReference(const QDateTime& at)
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return at.isValid() ? double(reference.msecsTo(at)) / 1000.0 : 0.0;
}

const std::optional<QString>& phaseAnimation(const PlumoraFriendEmojiReceiveDeliveryState& d)
{
    switch (d.phase) {
    case ReceivePhase::arriving:
        return d.arrivalAnimationName;
    case ReceivePhase::departing:
        return d.departureAnimationName;
    case ReceivePhase::presenting:
        break;
    }
    return d.presentationAnimationName;
}

double phaseDuration(const PlumoraFriendEmojiReceiveDeliveryState& d)
{
    switch (d.phase) {
    case ReceivePhase::arriving:
        return d.arrivalDuration;
    case ReceivePhase::departing:
        return d.departureDuration;
    case ReceivePhase::presenting:
        break;
    }
    return d.presentationDuration;
}

void putFigure(QVariantMap& map, QPointF origin, QSizeF size)
{
    map.insert(QStringLiteral("figureX"), origin.x());
    map.insert(QStringLiteral("figureY"), origin.y());
    map.insert(QStringLiteral("figureWidth"), size.width());
    map.insert(QStringLiteral("figureHeight"), size.height());
}

void putBadge(QVariantMap& map, bool shown, QPointF origin, double opacity, const QString& kind)
{
    map.insert(QStringLiteral("badgeShown"), shown);
    map.insert(QStringLiteral("badgeX"), origin.x());
    map.insert(QStringLiteral("badgeY"), origin.y());
    map.insert(QStringLiteral("badgeOpacity"), opacity);
    map.insert(QStringLiteral("badgeKind"), kind);
}

// "courier" centres the card within the stage less 24 points a side, "center" across the whole
// stage, "trailing" puts its right edge 12 points in from the stage's.
void putCard(QVariantMap& map, bool shown, double top, double opacity, const QString& align)
{
    map.insert(QStringLiteral("cardShown"), shown);
    map.insert(QStringLiteral("cardTop"), top);
    map.insert(QStringLiteral("cardOpacity"), opacity);
    map.insert(QStringLiteral("cardAlign"), align);
}

} // namespace

FriendEmojiReceiveOverlayModel::FriendEmojiReceiveOverlayModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts),
      m_sceneLoad(parts.clock, this, QStringLiteral("friendEmojiReceiveScene"))
{
    connect(&m_parts.receive, &FriendEmojiReceive::activeFriendEmojiReceiveDeliveryChanged, this,
            &FriendEmojiReceiveOverlayModel::followDelivery);
    if (m_parts.accessibility) {
        connect(m_parts.accessibility, &AccessibilitySettings::reduceMotionChanged, this,
                &FriendEmojiReceiveOverlayModel::accessibilityChanged);
        connect(m_parts.accessibility, &AccessibilitySettings::reduceTransparencyChanged, this,
                &FriendEmojiReceiveOverlayModel::accessibilityChanged);
    }
    followDelivery();
}

FriendEmojiReceiveOverlayModel::~FriendEmojiReceiveOverlayModel()
{
    cancelSceneLoad();
}

void FriendEmojiReceiveOverlayModel::cancelSceneLoad()
{
    if (m_sceneLoadCancellation)
        m_sceneLoadCancellation->store(true);
    m_sceneLoadCancellation.reset();
    m_sceneLoad.cancel();
}

bool FriendEmojiReceiveOverlayModel::presented() const
{
    return m_parts.receive.activeFriendEmojiReceiveDelivery().has_value();
}

QString FriendEmojiReceiveOverlayModel::style() const
{
    const auto& d = m_parts.receive.activeFriendEmojiReceiveDelivery();
    return d ? styleName(d->presentationStyle) : QString();
}

QString FriendEmojiReceiveOverlayModel::phase() const
{
    const auto& d = m_parts.receive.activeFriendEmojiReceiveDelivery();
    return d ? rawValue(d->phase) : QString();
}

QString FriendEmojiReceiveOverlayModel::emojiSymbol() const
{
    const auto& d = m_parts.receive.activeFriendEmojiReceiveDelivery();
    return d ? d->request.delivery.emoji.symbol : QString();
}

QString FriendEmojiReceiveOverlayModel::cardText() const
{
    const auto& d = m_parts.receive.activeFriendEmojiReceiveDelivery();
    return d ? d->request.delivery.emoji.symbol + QStringLiteral(" from ") +
                   PlumoraPeerText::shown(d->request.senderDisplayName)
             : QString();
}

const CompanionPack* FriendEmojiReceiveOverlayModel::senderPack() const
{
    const auto& d = m_parts.receive.activeFriendEmojiReceiveDelivery();
    if (!d)
        return nullptr;
    for (const CompanionPack& pack : m_parts.companionScene.packs())
        if (pack.id() == d->request.delivery.senderCompanionID)
            return &pack;
    return nullptr;
}

QUrl FriendEmojiReceiveOverlayModel::previewSource() const
{
    const CompanionPack* pack = senderPack();
    return pack ? pack->previewImageURL().value_or(QUrl()) : QUrl();
}

QString FriendEmojiReceiveOverlayModel::figureSymbol() const
{
    const CompanionPack* pack = senderPack();
    return pack && !pack->previewSymbolName().isEmpty() ? pack->previewSymbolName()
                                                        : QStringLiteral("sparkles");
}

bool FriendEmojiReceiveOverlayModel::reduceTransparency() const
{
    return m_parts.accessibility && m_parts.accessibility->reduceTransparency();
}

bool FriendEmojiReceiveOverlayModel::reduceMotion() const
{
    return m_parts.accessibility && m_parts.accessibility->reduceMotion();
}

void FriendEmojiReceiveOverlayModel::followDelivery()
{
    const CompanionPack* pack = senderPack();
    const std::optional<QString> packID = pack ? std::optional(pack->id()) : std::nullopt;
    if (presented() && packID != m_scenePackID) {
        // A new sender's pack: its scene replaces the last one, once, off the main thread.
        m_scenePackID = packID;
        setScene(nullptr);
        cancelSceneLoad();
        if (packID && m_parts.sceneLoading) {
            m_sceneLoadCancellation = std::make_shared<std::atomic_bool>(false);
            m_sceneLoad.start([this, id = *packID, flag = m_sceneLoadCancellation](TaskContext context) {
                return loadScene(context, id, flag);
            });
        }
    }
    Q_EMIT deliveryChanged();
}

QCoro::Task<> FriendEmojiReceiveOverlayModel::loadScene(TaskContext context, QString packID,
                                                        std::shared_ptr<std::atomic_bool> cancellation)
{
    const CompanionPack* pack = senderPack();
    if (!pack || pack->id() != packID)
        co_return;
    const CompanionPack copy = *pack;
    QPointer<FriendEmojiReceiveOverlayModel> alive(this);
    LoadedSpineSceneState loaded;
    try {
        loaded = co_await m_parts.sceneLoading->loadSceneState(copy, cancellation);
    } catch (...) {
        // Without its skeleton the sender is drawn from its picture or symbol.
        co_return;
    }
    if (!alive || context.isCancelled() || cancellation->load() || m_scenePackID != packID)
        co_return;
    setScene(loaded.scene);
}

void FriendEmojiReceiveOverlayModel::setScene(std::shared_ptr<NativeSpineScene> scene)
{
    if (scene == m_sceneHeld)
        return;
    if (m_scene)
        m_scene->deleteLater();
    m_sceneHeld = std::move(scene);
    m_scene = m_sceneHeld ? new NativeSpineSceneReference(m_sceneHeld, this) : nullptr;
    m_metrics = {};
    if (m_sceneHeld) {
        const QSizeF size = m_parts.placement.desktopAvatarSize(senderPack());
        m_metrics.footMargin = m_sceneHeld->bottomContentMargin(size);
        m_metrics.footAxisOffset = m_sceneHeld->footCenterXOffset(size, 1);
        m_metrics.mirroredLeadingMargin = m_sceneHeld->contentLeadingMargin(size, true);
    }
    Q_EMIT sceneChanged();
}

CourierFigurePlacement FriendEmojiReceiveOverlayModel::placement(QSizeF stage, Role role,
                                                                 double groundMargin) const
{
    const CompanionPack* pack = senderPack();
    return CourierFigurePlacement::place(pack ? std::optional(pack->id()) : std::nullopt,
                                         m_parts.placement.desktopAvatarSize(pack), stage, role, groundMargin,
                                         0, {});
}

QVariantMap FriendEmojiReceiveOverlayModel::frame(double renderSeconds, double width, double height) const
{
    const auto& d = m_parts.receive.activeFriendEmojiReceiveDelivery();
    if (!d || width <= 0 || height <= 0)
        return {};
    const QSizeF stage(width, height);
    const double phaseStart = receiveSecondsSinceReference(d->phaseStartedAt);
    const Stages::Timing timing{.phase = d->phase,
                                .elapsed = renderSeconds - phaseStart,
                                .phaseDuration = phaseDuration(*d),
                                .presentationDuration = d->presentationDuration,
                                .reduceMotion = reduceMotion()};
    const auto& animation = phaseAnimation(*d);
    QVariantMap map{
        {QStringLiteral("animationName"), animation.value_or(QString())},
        {QStringLiteral("animationLoops"), d->presentationStyle == Style::screenEdgeCourier},
        {QStringLiteral("facing"),
         d->presentationStyle == Style::screenEdgePeek ? QStringLiteral("left") : QStringLiteral("right")},
        {QStringLiteral("timelineTime"),
         Stages::figureTimelineSeconds(d->presentationStyle, renderSeconds, phaseStart, timing)},
        {QStringLiteral("tilt"), 0.0},
        {QStringLiteral("anchorX"), 0.5},
        {QStringLiteral("anchorY"), 1.0},
        {QStringLiteral("clipRight"), width},
        {QStringLiteral("clipBottom"), height},
        {QStringLiteral("shadowShown"), false},
        {QStringLiteral("burstShown"), false},
    };
    putBadge(map, false, {}, 1, QStringLiteral("carried"));

    switch (d->presentationStyle) {
    case Style::screenEdgeCourier: {
        const Stages::Courier c =
            Stages::screenEdgeCourier(stage, placement(stage, Role::courier, m_metrics.footMargin), timing);
        putFigure(map, c.figureOrigin, c.figureSize);
        map.insert(QStringLiteral("shadowShown"), c.shadowShown);
        map.insert(QStringLiteral("shadowX"), c.shadowCenter.x() - c.shadowSize.width() / 2);
        map.insert(QStringLiteral("shadowY"), c.shadowCenter.y() - c.shadowSize.height() / 2);
        map.insert(QStringLiteral("shadowWidth"), c.shadowSize.width());
        map.insert(QStringLiteral("shadowHeight"), c.shadowSize.height());
        putBadge(map, c.badgeShown, c.badgeOrigin, 1, QStringLiteral("carried"));
        map.insert(QStringLiteral("burstShown"), c.burstAndCardShown);
        map.insert(QStringLiteral("burstX"), width / 2);
        map.insert(QStringLiteral("burstY"), c.burstY);
        map.insert(QStringLiteral("burstOpacity"), c.burstOpacity);
        map.insert(QStringLiteral("burstScale"), c.burstScale);
        putCard(map, c.burstAndCardShown, c.cardTop, c.cardOpacity, QStringLiteral("courier"));
        break;
    }
    case Style::stationaryNotch: {
        const Stages::Notch n =
            Stages::stationaryNotch(stage, m_parts.placement.desktopAvatarSize(senderPack()));
        putFigure(map, n.figureOrigin, n.figureSize);
        putBadge(map, true, n.badgeOrigin, 1, QStringLiteral("notch"));
        putCard(map, false, 0, 0, QStringLiteral("center"));
        break;
    }
    case Style::stationaryDock: {
        const Stages::Dock s =
            Stages::stationaryDock(stage, placement(stage, Role::stationaryDock, 0), timing);
        putFigure(map, s.figureOrigin, s.figureSize);
        putCard(map, true, s.cardTop, s.cardOpacity, QStringLiteral("center"));
        break;
    }
    case Style::screenEdgePeek: {
        const Stages::Peek p =
            Stages::screenEdgePeek(stage, m_parts.placement.desktopAvatarSize(senderPack()),
                                   placement(stage, Role::courier, m_metrics.footMargin), m_metrics, timing);
        putFigure(map, p.figureOrigin, p.figureSize);
        map.insert(QStringLiteral("tilt"), p.tilt);
        map.insert(QStringLiteral("anchorX"), p.rotationAnchor.x());
        map.insert(QStringLiteral("anchorY"), p.rotationAnchor.y());
        map.insert(QStringLiteral("clipRight"), p.clipRight);
        putCard(map, true, p.cardTop, p.cardOpacity, QStringLiteral("trailing"));
        break;
    }
    case Style::dockUndersidePeek: {
        const Stages::DockPeek p =
            Stages::dockUndersidePeek(stage, placement(stage, Role::dockUndersidePeek, 0), timing);
        putFigure(map, p.figureOrigin, p.figureSize);
        map.insert(QStringLiteral("clipBottom"), p.clipBottom);
        putBadge(map, true, p.badgeOrigin, p.badgeOpacity, QStringLiteral("notch"));
        putCard(map, true, p.cardTop, p.cardOpacity, QStringLiteral("center"));
        break;
    }
    }
    return map;
}

} // namespace plumora
