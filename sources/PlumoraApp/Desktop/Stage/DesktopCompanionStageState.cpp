#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"

#include "PlumoraApp/Chat/DesktopChatNookGeometry.h"
#include "PlumoraApp/Desktop/Stage/BubbleTextLayoutMeasurer.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageActions.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageLayerFacts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageLayerNames.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/OverlayLayerTableRows.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Published.h"
#include "PlumoraCore/Stage/BubbleSizingPolicy.h"
#include "PlumoraCore/Stage/DesktopChatFigureClearance.h"
#include "PlumoraCore/Stage/DesktopRadialMenuLayout.h"
#include "PlumoraCore/Stage/DesktopStageAnchorGeometry.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"
#include "PlumoraCore/Stage/OverlayLayerSlots.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <algorithm>

namespace plumora {

namespace {

Q_LOGGING_CATEGORY(lcStageState, "com.plumora.app.desktop.stage")

QString attachmentSideName(DesktopPresenceBubbleLayout::AttachmentSide side)
{
    switch (side) {
    case DesktopPresenceBubbleLayout::AttachmentSide::leading:
        return QStringLiteral("leading");
    case DesktopPresenceBubbleLayout::AttachmentSide::center:
        break;
    case DesktopPresenceBubbleLayout::AttachmentSide::trailing:
        return QStringLiteral("trailing");
    }
    return QStringLiteral("center");
}

// The head's point for a bubble: no lower than the top of the figure as drawn, so the bubble's gap
// is kept above its highest part (ears, a tuft) rather than above where the framing guesses the
// head is.
QPointF bubbleHeadAnchor(const DesktopStageLayout& layout, const std::optional<QRectF>& figureInFrame)
{
    if (!figureInFrame)
        return layout.headAnchor;
    return {layout.headAnchor.x(), std::min(layout.headAnchor.y(), layout.origin.y() + figureInFrame->top())};
}

// What the open chat covers around its composer: the nook when it shows, else the bar alone.
DesktopChatFigureClearance::ChatExtent openChatExtent(double nookHeight)
{
    if (nookHeight > 0)
        return DesktopChatFigureClearance::nookExtent(DesktopChatNookGeometry::nookWidth, nookHeight);
    return {DesktopCornerChatLayout::composerWidth / 2, 20, 20};
}

} // namespace

DesktopCompanionStageState::DesktopCompanionStageState(const Parts& parts, QObject* parent)
    : QObject(parent), m_stage(parts.stage), m_clock(parts.clock), m_layers(parts.layers),
      m_actions(parts.actions), m_emotionFade(parts.clock),
      m_renderClockReference(new RenderClockReference(parts.clock.now(), this)),
      m_lookDate(m_renderClockReference->date()), m_lookSeconds(m_renderClockReference->seconds())
{
    connect(m_renderClockReference, &RenderClockReference::dateChanged, this,
            &DesktopCompanionStageState::renderSecondsChanged);
    const auto reevaluate = [this] { evaluate(); };
    // Once per place written: a flight's frame writes progress and lift together.
    connect(&m_stage, &DesktopStageModel::desktopCompanionPlaceChanged, this, reevaluate);
    connect(&m_stage, &DesktopStageModel::desktopCompanionScaleChanged, this, reevaluate);
    connect(&m_stage, &DesktopStageModel::figureFloorChanged, this, reevaluate);
    connect(&m_stage, &DesktopStageModel::desktopActionMenuVisibleChanged, this, reevaluate);
    connect(&m_stage, &DesktopStageModel::desktopPresenceMessageChanged, this, reevaluate);
    connect(&m_stage, &DesktopStageModel::desktopIsTurningChanged, this, reevaluate);
    connect(&m_stage, &DesktopStageModel::desktopIsDraggingChanged, this, reevaluate);
    connect(&m_stage, &DesktopStageModel::desktopIsAirborneChanged, this, reevaluate);
    // The open chat stands aside from a figure that came to rest under it.
    connect(&m_stage, &DesktopStageModel::desktopIsWalkingChanged, this, reevaluate);
    connect(&m_stage, &DesktopStageModel::desktopActivePerchPlatformIDChanged, this, reevaluate);
    connect(&m_layers, &OverlayLayerRegistry::presenceChanged, this, reevaluate);
    connect(&m_layers, &OverlayLayerRegistry::rowsChanged, this, [this] {
        Q_EMIT layerTableChanged();
        evaluate();
    });
    evaluate();
}

DesktopCompanionStageState::~DesktopCompanionStageState() = default;

const BubbleSizingPolicy& DesktopCompanionStageState::sizing() const
{
    if (!m_sizing)
        m_sizing = std::make_unique<BubbleSizingPolicy>(
            BubbleSizingConstants::desktop(),
            BubbleTextLayoutMeasurer::shared(BubbleTextLayoutMeasurer::desktopBubble()));
    return *m_sizing;
}

void DesktopCompanionStageState::setFacts(const DesktopStageFacts& facts)
{
    const DesktopStageFacts before = m_facts;
    if (!published::assignValue(m_facts, facts))
        return;
    runChangeHandlers(before);
    evaluate();
    // A beat of the radial tour moves only the highlight: nothing evaluated changes with it.
    if (before.highlightTarget != m_facts.highlightTarget)
        Q_EMIT highlightedRadialButtonChanged();
}

void DesktopCompanionStageState::setEmotion(const CompanionEmotionState& emotion)
{
    m_emotion = emotion;
    m_emotionFade.stop();
    if (!emotion.isNeutral(m_clock.now())) {
        // The strength falls linearly to nothing over the decay duration, whatever it was.
        const QDateTime fadedAt = emotion.setAt.addMSecs(qint64(CompanionEmotionState::decayDuration * 1000));
        m_emotionFade.start(seconds(std::max(0.0, m_clock.now().msecsTo(fadedAt) / 1000.0)),
                            [this] { evaluate(); });
    }
    evaluate();
}

QString DesktopCompanionStageState::highlightedRadialButton() const
{
    if (!m_facts.highlightTarget)
        return {};
    switch (*m_facts.highlightTarget) {
    case DesktopStageHighlightTarget::radialChat:
        return QStringLiteral("chat");
    case DesktopStageHighlightTarget::radialCamera:
        return QStringLiteral("camera");
    case DesktopStageHighlightTarget::radialMenu:
        return QStringLiteral("menu");
    case DesktopStageHighlightTarget::radialNook:
        return QStringLiteral("nook");
    case DesktopStageHighlightTarget::radialMute:
        return QStringLiteral("mute_audio");
    case DesktopStageHighlightTarget::desktopCompanion:
    case DesktopStageHighlightTarget::chatComposer:
        break;
    }
    return {};
}

QVariantMap DesktopCompanionStageState::radialPositions() const
{
    const DesktopCompanionRadialControlPositions& r = m_eval.radial;
    return {{QStringLiteral("chat"), r.chat},
            {QStringLiteral("camera"), r.camera},
            {QStringLiteral("menu"), r.menu},
            {QStringLiteral("mute_audio"), r.muteAudio},
            {QStringLiteral("nook"), r.nook},
            {QStringLiteral("profile"), m_eval.controls.petPosition},
            {QStringLiteral("opensBelow"), r.opensBelow}};
}

QPointF DesktopCompanionStageState::radialTooltipPosition(const QString& actionID) const
{
    return DesktopCompanionRadialTooltipLayout::position(actionID, m_eval.radial, m_eval.viewport.size());
}

QString DesktopCompanionStageState::bubbleEmotionMood() const
{
    return m_eval.bubbleEmotionMood ? rawValue(*m_eval.bubbleEmotionMood) : QString();
}

void DesktopCompanionStageState::setPack(const std::optional<QString>& packID, double sizeFactor)
{
    if (m_packID == packID && m_packSizeFactor == sizeFactor)
        return;
    m_packID = packID;
    m_packSizeFactor = sizeFactor;
    evaluate();
}

void DesktopCompanionStageState::setScreenFrames(
    const std::optional<DesktopStageContent::ScreenFrames>& screen)
{
    const bool same =
        m_screen.has_value() == screen.has_value() &&
        (!screen || (m_screen->frame == screen->frame && m_screen->visibleFrame == screen->visibleFrame));
    if (same)
        return;
    m_screen = screen;
    evaluate();
}

void DesktopCompanionStageState::setContainerSize(const QSizeF& size)
{
    if (m_containerSize == size)
        return;
    m_containerSize = size;
    Q_EMIT containerSizeChanged();
    evaluate();
}

void DesktopCompanionStageState::runChangeHandlers(const DesktopStageFacts& before)
{
    const DesktopStageFacts& now = m_facts;
    if (now.headBubbleAwaitsReply && !before.headBubbleAwaitsReply)
        m_showedWorkingLineThisTurn = false;
    if (now.headBubbleWorkingLine && !before.headBubbleWorkingLine)
        m_showedWorkingLineThisTurn = true;
    const bool heldChanged = before.companionInteractionHeld != now.companionInteractionHeld ||
                             before.radialControlsHeld != now.radialControlsHeld;
    if (heldChanged)
        m_actions.syncOverlayInteractionMode();
    if (before.clickedPresentationStep != now.clickedPresentationStep)
        handleClickedPresentationStep();
}

void DesktopCompanionStageState::stageAppeared()
{
    handleClickedPresentationStep();
}

// The person must be able to click what a presentation shows, so the overlay takes the focus at
// each step that asks for it.
void DesktopCompanionStageState::handleClickedPresentationStep()
{
    m_actions.syncOverlayInteractionMode();
    if (m_facts.clickedPresentationStep && m_facts.clickedPresentationTakesFocus)
        m_actions.focusOverlayForDesktopInteraction();
}

void DesktopCompanionStageState::evaluate()
{
    Evaluation next = computeEvaluation();
    if (!published::assignValue(m_eval, std::move(next)))
        return;
    ++m_evaluationCount;
    // A portal move or a shake that starts reads the render time at once.
    followLooks();
    Q_EMIT evaluated();
}

QVariantList DesktopCompanionStageState::layerTable() const
{
    std::vector<OverlayLayerTableRows::Numbered> rows;
    for (const auto& row : OverlayLayerSlots::stageRows())
        rows.push_back({QString::fromUtf8(row.listNumber),
                        {{QStringLiteral("slot"), DesktopStageLayerNames::name(row.slot)},
                         {QStringLiteral("z"), row.zIndex.value_or(0)},
                         {QStringLiteral("hits"), DesktopStageLayerNames::hits(row.hits)},
                         {QStringLiteral("owner"), QString()}}});
    for (const OverlayLayerRegistry::Row& row : m_layers.rows(OverlayLayerPlace::stage))
        rows.push_back({row.layer.listNumber, OverlayLayerTableRows::registered(row.layer)});
    return OverlayLayerTableRows::inListOrder(rows);
}

QVariantMap DesktopCompanionStageState::positionedBubbleLayout(double progress, double lift) const
{
    if (!m_eval.bubbleText)
        return {};
    const QSizeF stage = m_eval.viewport.size();
    const DesktopStageLayout layout =
        DesktopStageLayout::make(progress, lift, stage, m_eval.avatarSize, 22, m_packID,
                                 m_stage.figureFloorOffset(m_packID, m_eval.avatarSize));
    DesktopPresenceBubblePlacement::Request request;
    request.stageSize = stage;
    request.avatarSize = m_eval.avatarSize;
    request.headAnchor = bubbleHeadAnchor(layout, m_stage.figureRestingRect(m_packID, m_eval.avatarSize));
    request.layoutText = m_stage.desktopPresenceMessage();
    request.shownText = m_eval.bubbleText;
    request.maximumWidth = m_eval.bubbleMaximumWidth;
    request.buttonSide = m_eval.controls.side;
    request.avoidBottomY = m_eval.bubbleAvoidBottomY;
    request.cornerAnchor = m_eval.cornerBubbleAnchor;
    // Above the head the bubble would lie across the onboarding card's arrow down to it.
    const bool arrowToTheHead = m_eval.coachmark.has_value() && m_facts.coachmarkArrowShown;
    request.placesBesideCompanionLeft = m_stage.desktopActivePerchPlatformID().has_value() || arrowToTheHead;
    const DesktopPresenceBubbleLayout bubble =
        DesktopPresenceBubblePlacement::positionedLayout(request, sizing());
    return {{QStringLiteral("center"), bubble.center},
            {QStringLiteral("maxWidth"), bubble.maxWidth},
            {QStringLiteral("attachmentSide"), attachmentSideName(bubble.attachmentSide)},
            {QStringLiteral("trailHeadAnchorX"), bubble.trailHeadAnchorX},
            {QStringLiteral("scaleAnchor"), bubble.scaleAnchor()}};
}

QPointF DesktopCompanionStageState::impactShakeOffset(double /*renderSeconds*/) const
{
    return plumora::impactShakeOffset(m_facts.stageImpactShakeAt, m_clock.now());
}

QVariantMap DesktopCompanionStageState::portalStyle(double /*renderSeconds*/) const
{
    const DesktopPortalAvatarStyle style =
        DesktopPortalAvatarStyle::resolve(m_facts.portalMove, m_clock.now());
    return {{QStringLiteral("scale"), style.scale},
            {QStringLiteral("blur"), style.blur},
            {QStringLiteral("opacity"), style.opacity},
            {QStringLiteral("shadowOpacity"), style.shadowOpacity},
            {QStringLiteral("shadowBlur"), style.shadowBlur}};
}

void DesktopCompanionStageState::renderTick()
{
    m_renderClockReference->setDate(m_clock.now());
    followLooks();
}

bool DesktopCompanionStageState::looksRunAt(const QDateTime& at) const
{
    return (m_timedLookUntil && *m_timedLookUntil > at) ||
           (m_slowTimedLookUntil && *m_slowTimedLookUntil > at) || m_eval.portalStyleMoves ||
           m_eval.impactShakeMoves;
}

void DesktopCompanionStageState::followLooks()
{
    // Judged at the looks' own time as well, so the first tick at or past a look's end is still
    // taken and the look is left at its end.
    const QDateTime& now = m_renderClockReference->date();
    if (m_lookDate == now || !(looksRunAt(m_lookDate) || looksRunAt(now)))
        return;
    m_lookDate = now;
    m_lookSeconds = m_renderClockReference->seconds();
    Q_EMIT lookSecondsChanged();
}

namespace {

void extendLook(std::optional<QDateTime>& lookUntil, const QDateTime& now, double durationSeconds)
{
    const QDateTime until = now.addMSecs(qint64(std::max(0.0, durationSeconds) * 1000));
    if (!lookUntil || *lookUntil < until)
        lookUntil = until;
}

} // namespace

double DesktopCompanionStageState::startTimedLook(double durationSeconds)
{
    // Extended first: the tick then hands the look the time it starts at.
    extendLook(m_timedLookUntil, m_clock.now(), durationSeconds);
    renderTick();
    Q_EMIT timedLookStarted();
    return renderSeconds();
}

double DesktopCompanionStageState::startSlowTimedLook(double durationSeconds)
{
    extendLook(m_slowTimedLookUntil, m_clock.now(), durationSeconds);
    renderTick();
    Q_EMIT timedLookStarted();
    return renderSeconds();
}

void DesktopCompanionStageState::primaryTap()
{
    if (!m_stage.desktopIsDragging())
        m_actions.handleDesktopPrimaryTap();
}

void DesktopCompanionStageState::secondaryTap()
{
    if (!m_stage.desktopIsDragging())
        m_actions.handleDesktopSecondaryTap();
}

void DesktopCompanionStageState::tapHeadLine()
{
    if (m_eval.tappableHeadLineShown)
        m_actions.tappableHeadLineTapped();
}

bool DesktopCompanionStageState::acceptAccessoryDrop(const QString& mimeType, const QString& data,
                                                     bool fromThisProgram)
{
    if (!fromThisProgram) {
        qCInfo(lcStageState) << "refused an accessory drop from another program";
        return false;
    }
    if (mimeType != QLatin1String(accessoryMimeType)) {
        qCInfo(lcStageState) << "refused a drop that is not an accessory tile";
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data.toUtf8(), &error);
    QJsonObject first;
    if (document.isArray() && !document.array().isEmpty())
        first = document.array().first().toObject();
    else if (document.isObject())
        first = document.object();
    const QString packID = first.value(QStringLiteral("packID")).toString();
    const QString accessoryID = first.value(QStringLiteral("accessoryID")).toString();
    const QString variationID = first.value(QStringLiteral("variationID")).toString();
    if (error.error != QJsonParseError::NoError || packID.isEmpty() || accessoryID.isEmpty()) {
        qCWarning(lcStageState) << "refused a malformed accessory drop";
        return false;
    }
    // Accessories of another companion are never equipped.
    if (!m_packID || *m_packID != packID)
        return false;
    return m_actions.equipAccessory(accessoryID, packID, variationID);
}

void DesktopCompanionStageState::setAccessoryDropTargeted(bool targeted)
{
    if (!published::assignValue(m_accessoryDropTargeted, targeted))
        return;
    Q_EMIT evaluated();
}

void DesktopCompanionStageState::setAccessoryDragInProgress(bool inProgress)
{
    if (!published::assignValue(m_accessoryDragInProgress, inProgress))
        return;
    Q_EMIT evaluated();
}

DesktopCompanionStageState::Evaluation DesktopCompanionStageState::computeEvaluation() const
{
    const DesktopStageFacts& f = m_facts;
    const QDateTime now = m_clock.now();
    Evaluation e;
    e.viewport = DesktopStageContent::stageViewport(m_containerSize, f.portalMove.has_value(), m_screen);
    const QSizeF stage = e.viewport.size();
    const double scale = m_stage.desktopCompanionScale();
    e.avatarSize = DesktopStageContent::avatarSize(scale, m_packSizeFactor);
    e.shadowSize = DesktopStageContent::shadowSize(scale);
    e.layout = DesktopStageLayout::make(m_stage.currentDesktopProgress(now), m_stage.desktopCompanionLift(),
                                        stage, e.avatarSize, 22, m_packID,
                                        m_stage.figureFloorOffset(m_packID, e.avatarSize));
    e.controls = DesktopStageAnchorGeometry::controlPositions(stage, e.avatarSize, e.layout.headAnchor.x(),
                                                              e.layout.actionAnchor.y());
    e.radial = DesktopCompanionRadialMenuLayout::layout(e.layout.actionAnchor, e.layout.footAnchorY, stage,
                                                        e.avatarSize);
    const DesktopCompanionRadialControlPositions& radial = e.radial;
    e.radialSuppressed = f.chromeSuppressed || f.radialControlsHeld || f.companionCarriedOff.held();
    e.bubbleAvoidBottomY = DesktopStageAnchorGeometry::bubbleAvoidBottomY(
        radial, {.guiding = f.presenceBubbleGuides,
                 .actionMenuVisible = m_stage.desktopActionMenuVisible(),
                 .menuPresented = f.menuPanelOpen,
                 .composerOpen = f.composer.open});
    const DesktopCornerChatLayout corner =
        DesktopCornerChatLayout::layout(stage, DesktopCornerChatLayout::composerWidth, f.composer.dragOffset);
    const std::optional<QRectF> figureInFrame = m_stage.figureRestingRect(m_packID, e.avatarSize);
    {
        constexpr double half = DesktopCornerChatLayout::composerWidth / 2;
        const QRectF figure = figureInFrame ? figureInFrame->translated(e.layout.origin)
                                            : QRectF(e.layout.origin, e.avatarSize);
        const bool holding = f.composer.beingDragged || m_stage.desktopIsDragging() ||
                             m_stage.desktopIsAirborne() || m_stage.desktopIsWalking();
        e.chatShift = DesktopChatFigureClearance::nextShift(
            m_eval.chatShift, f.composer.open, holding, corner.composerPosition,
            openChatExtent(f.composer.nookHeight), figure, stage, half);
        e.composerPosition = e.chatShift ? DesktopChatFigureClearance::shifted(corner.composerPosition,
                                                                               *e.chatShift, stage, half)
                                         : corner.composerPosition;
    }
    e.presenceBubble = DesktopPresenceBubblePlacement::stageLayout(
        stage, e.avatarSize, bubbleHeadAnchor(e.layout, figureInFrame), e.bubbleAvoidBottomY,
        m_stage.desktopPresenceMessage(), f.presenceBubbleGuides, sizing());
    e.bubbleMaximumWidth =
        DesktopPresenceBubblePlacement::stageMaximumWidth(stage.width(), f.presenceBubbleGuides);

    const std::optional<DesktopStageContent::HeadBubbleContent> head =
        DesktopStageContent::headBubbleContent({.headBubbleHeld = f.headBubbleAndFloatsHeld.held(),
                                                .composerOpen = f.composer.open,
                                                .workingLine = f.headBubbleWorkingLine,
                                                .replyLine = f.headBubbleReplyLine,
                                                .awaitsReply = f.headBubbleAwaitsReply,
                                                .showedWorkingLineThisTurn = m_showedWorkingLineThisTurn,
                                                .presenceMessage = m_stage.desktopPresenceMessage()});
    if (head)
        e.headBubbleText = head->text;
    if (!f.headBubbleAndFloatsHeld.held() && !f.chromeSuppressed)
        e.bubbleText = e.headBubbleText;
    e.bubbleShowsWorkingDots = head && head->showsWorkingDots;
    if (m_emotion && !m_emotion->isNeutral(now))
        e.bubbleEmotionMood = m_emotion->mood;
    e.tappableHeadLineShown = f.tappableHeadLine && e.headBubbleText == f.tappableHeadLine;
    e.usesReducedMotionEntrance = e.tappableHeadLineShown;

    e.companionLook =
        DesktopStageContent::companionLayerLook({.companionRaised = f.companionRaised,
                                                 .figureWithheld = f.companionFigureWithheld,
                                                 .figureOpacity = f.companionFigureOpacity,
                                                 .mainFigureHidden = f.mainFigureHidden,
                                                 .interactionHeld = f.companionInteractionHeld,
                                                 .placementTransitionPresent = f.portalMove.has_value()});
    e.portalStyleMoves = f.portalMove.has_value();
    // Kept once the shake is over: the offset is zero again by then, and following the render time
    // a little longer costs no more than it did.
    e.impactShakeMoves = f.stageImpactShakeAt.has_value();
    e.companionMovedEveryFrame = f.companionMovedEveryFrame;
    e.renderTimeLooksShown = f.renderTimeLooksShown.held();
    e.suspended = m_stage.desktopIsDragging() || m_stage.desktopIsAirborne() || m_stage.desktopIsTurning() ||
                  f.figureSuspended;

    e.headCardPlacement = DesktopStageContent::headCardPlacement(stage, e.presenceBubble);
    e.browserDot = DesktopStageContent::browserActivityDotPosition(e.layout, e.avatarSize, stage);
    e.xpAnchor = DesktopStageContent::xpGainFloatAnchor(e.layout, e.avatarSize, e.controls.side);
    e.subtitleWidth = DesktopStageContent::narratorSubtitleMaximumWidth(stage.width());

    if (f.headBubbleHangsFromCorner)
        e.cornerBubbleAnchor = DesktopStageAnchorGeometry::cornerBubbleAnchor(stage);
    e.coachmark = DesktopStageAnchorGeometry::onboardingCoachmarkPosition(
        e.layout, radial, e.composerPosition, stage, f.coachmarkInstruction, f.highlightTarget);

    const OverlayLayerSlots::StageFacts layerFacts = desktopStageLayerFacts(f);
    // No card shows over a head that is not on the stage.
    if (!OverlayLayerSlots::companionHidden(layerFacts))
        e.headCard = m_layers.shownHeadCard(e.headBubbleText.has_value());
    e.companionLook.zIndex = OverlayLayerSlots::companionZIndex(layerFacts);
    std::vector<OverlayLayerOrder::Entry> layers;
    for (const auto& row : OverlayLayerSlots::stageRows())
        layers.push_back({.name = DesktopStageLayerNames::name(row.slot),
                          .listNumber = QString::fromUtf8(row.listNumber),
                          .zIndex = row.slot == DesktopStageLayerSlot::companion ? e.companionLook.zIndex
                                                                                 : row.zIndex.value_or(0),
                          .mounted = OverlayLayerSlots::stageLayerMounted(row.slot, layerFacts)});
    for (const OverlayLayerRegistry::Row& row : m_layers.rows(OverlayLayerPlace::stage)) {
        const bool wanted = row.layer.headCard ? e.headCard == row.layer.name : row.present;
        layers.push_back({.name = row.layer.name,
                          .listNumber = row.layer.listNumber,
                          .zIndex = row.layer.zIndex.value_or(0),
                          .mounted = wanted && OverlayLayerSlots::stageConditionHolds(
                                                   row.layer.stageCondition, layerFacts)});
    }
    for (QString& name : OverlayLayerOrder::mountedInDrawingOrder(std::move(layers)))
        e.mountedLayers << std::move(name);
    return e;
}

} // namespace plumora
