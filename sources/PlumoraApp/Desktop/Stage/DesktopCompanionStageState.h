#pragma once

#include "PlumoraApp/Desktop/Stage/DesktopStageFacts.h"
#include "PlumoraApp/Rendering/Clock/RenderClockReference.h"
#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraCore/Models/CompanionEmotion.h"
#include "PlumoraCore/Stage/DesktopRadialMenuLayout.h"
#include "PlumoraCore/Stage/DesktopStageContent.h"
#include "PlumoraCore/Stage/DesktopStageLayout.h"
#include "PlumoraCore/Stage/NotchShoulderMotionPolicy.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace plumora {

class BubbleSizingPolicy;
class Clock;
class DesktopStageActions;
class DesktopStageModel;
class OverlayLayerRegistry;

// Everything the desktop stage computes once per evaluation and hands its layers as plain
// values: the viewport, where the companion stands and what sits around it, the head bubble's
// line, the card over the head, the controls' places and the layers that exist. It evaluates
// when the stage model's place, flags or presence line change, when a feature's facts change
// and when the window or screen changes; never on a render tick, so a frame of motion reaches
// only the positioned companion layers, which read the position model themselves.
class DesktopCompanionStageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The overlay window's size; the view binds it.
    Q_PROPERTY(QSizeF containerSize READ containerSize WRITE setContainerSize NOTIFY containerSizeChanged)
    // The part of the window that stands for the usable desktop.
    Q_PROPERTY(QRectF stageViewport READ stageViewport NOTIFY evaluated)
    Q_PROPERTY(QSizeF avatarSize READ avatarSize NOTIFY evaluated)
    Q_PROPERTY(QSizeF shadowSize READ shadowSize NOTIFY evaluated)
    // Where the figure stands this evaluation (stage coordinates).
    Q_PROPERTY(QPointF figureOrigin READ figureOrigin NOTIFY evaluated)
    Q_PROPERTY(QPointF headAnchor READ headAnchor NOTIFY evaluated)
    Q_PROPERTY(QPointF actionAnchor READ actionAnchor NOTIFY evaluated)
    // The layers that exist, by slot name, in drawing order, and every layer's row in list order:
    // maps of `slot`, `z`, `hits` and `owner`, and for a layer a feature registered the `file`
    // that draws it and the `model` it is given. The companion's z-index follows its being raised.
    Q_PROPERTY(QStringList mountedLayers READ mountedLayers NOTIFY evaluated)
    Q_PROPERTY(QVariantList layerTable READ layerTable NOTIFY layerTableChanged)
    Q_PROPERTY(double companionLayerZ READ companionLayerZ NOTIFY evaluated)
    // The head bubble: shown, its line (may be empty with dots) and its dots.
    Q_PROPERTY(bool bubbleShown READ bubbleShown NOTIFY evaluated)
    Q_PROPERTY(QString bubbleText READ bubbleText NOTIFY evaluated)
    Q_PROPERTY(bool bubbleShowsWorkingDots READ bubbleShowsWorkingDots NOTIFY evaluated)
    // The mood that tints the presence bubble (its raw value); empty while the companion feels
    // nothing in particular.
    Q_PROPERTY(QString bubbleEmotionMood READ bubbleEmotionMood NOTIFY evaluated)
    // The head bubble shows the tappable head line; a tap on it reaches the stage's actions.
    Q_PROPERTY(bool tappableHeadLineShown READ tappableHeadLineShown NOTIFY evaluated)
    Q_PROPERTY(bool usesReducedMotionEntrance READ usesReducedMotionEntrance NOTIFY evaluated)
    // The stage's own presence-bubble place (the cards and floats hang from it).
    Q_PROPERTY(QPointF presenceBubbleCenter READ presenceBubbleCenter NOTIFY evaluated)
    // The companion layer's look and whether the figure takes input.
    Q_PROPERTY(double companionOpacity READ companionOpacity NOTIFY evaluated)
    Q_PROPERTY(bool companionInteractive READ companionInteractive NOTIFY evaluated)
    // The figure holds still (dragged, airborne, turning or resting for a reminder).
    Q_PROPERTY(bool companionSuspended READ companionSuspended NOTIFY evaluated)
    // The card over the head, by the name of its registered layer, or empty; its centre, width and
    // growth point.
    Q_PROPERTY(QString headCard READ headCard NOTIFY evaluated)
    Q_PROPERTY(QPointF headCardCenter READ headCardCenter NOTIFY evaluated)
    Q_PROPERTY(double headCardWidth READ headCardWidth NOTIFY evaluated)
    Q_PROPERTY(QPointF headCardScaleAnchor READ headCardScaleAnchor NOTIFY evaluated)
    Q_PROPERTY(QPointF browserActivityDotPosition READ browserActivityDotPosition NOTIFY evaluated)
    Q_PROPERTY(QPointF xpGainFloatAnchor READ xpGainFloatAnchor NOTIFY evaluated)
    Q_PROPERTY(double narratorSubtitleMaximumWidth READ narratorSubtitleMaximumWidth NOTIFY evaluated)
    Q_PROPERTY(QPointF composerPosition READ composerPosition NOTIFY evaluated)
    // The radial buttons' centres by id ("chat", "camera", "menu", "mute_audio", "nook") and
    // the guest's profile button ("profile"), with "opensBelow" when the arc opens downward.
    Q_PROPERTY(QVariantMap radialPositions READ radialPositions NOTIFY evaluated)
    Q_PROPERTY(bool radialControlsSuppressed READ radialControlsSuppressed NOTIFY evaluated)
    // The radial button the running onboarding points at, by the ids above; empty for none.
    Q_PROPERTY(
        QString highlightedRadialButton READ highlightedRadialButton NOTIFY highlightedRadialButtonChanged)
    Q_PROPERTY(bool coachmarkShown READ coachmarkShown NOTIFY evaluated)
    Q_PROPERTY(QPointF coachmarkPosition READ coachmarkPosition NOTIFY evaluated)
    // An accessory drag is over the figure.
    Q_PROPERTY(bool accessoryDropTargeted READ accessoryDropTargeted NOTIFY evaluated)
    // One of our accessory tiles is being dragged, wherever it is: the figure's frame takes
    // pointer input meanwhile, so that the drag finds the figure as its drop target.
    Q_PROPERTY(bool accessoryDragInProgress READ accessoryDragInProgress NOTIFY evaluated)
    // Seconds since 2001-01-01 UTC on the clock at the latest render tick: the time base of the
    // looks that follow the companion frame by frame.
    Q_PROPERTY(double renderSeconds READ renderSeconds NOTIFY renderSecondsChanged)
    // The same time as a date, kept for the life of the stage.
    Q_PROPERTY(plumora::RenderClockReference* renderClockReference READ renderClockReference CONSTANT)
    // The render time the stage's own looks are drawn at (the floats, the portal look, the impact
    // shake): the render time while one of them runs, held from the first tick past the last one's
    // end, so that the ticks of a walk re-run none of their bindings.
    Q_PROPERTY(double lookSeconds READ lookSeconds NOTIFY lookSecondsChanged)
    // Whether the portal look and the impact shake can move: only then do their bindings follow
    // the render time, which otherwise ticks through every walk without changing either.
    Q_PROPERTY(bool portalStyleMoves READ portalStyleMoves NOTIFY evaluated)
    Q_PROPERTY(bool impactShakeMoves READ impactShakeMoves NOTIFY evaluated)

public:
    // The MIME type of a dragged accessory tile: a JSON object, or an array of them, with
    // `packID`, `accessoryID` and `variationID`.
    static constexpr auto accessoryMimeType = "application/x-fablewisp-accessory+json";

    // All outlive the state.
    struct Parts
    {
        DesktopStageModel& stage;
        Clock& clock;
        // The stage layers registered here stack among the stage's own.
        OverlayLayerRegistry& layers;
        // What the user's actions on the stage and its imperative steps ask for.
        DesktopStageActions& actions;
    };

    explicit DesktopCompanionStageState(const Parts& parts, QObject* parent = nullptr);
    ~DesktopCompanionStageState() override;

    DesktopStageActions& actions() const { return m_actions; }

    const DesktopStageFacts& facts() const { return m_facts; }
    // Stores the facts and runs the stage's change handlers for what changed.
    void setFacts(const DesktopStageFacts& facts);
    // The selected pack's id (none without a pack) and its desktop size factor.
    void setPack(const std::optional<QString>& packID, double sizeFactor);
    // The companion's emotion (the model's runtime state); it tints the bubble until it fades.
    void setEmotion(const CompanionEmotionState& emotion);
    // The overlay's own screen (none while it has no screen).
    void setScreenFrames(const std::optional<DesktopStageContent::ScreenFrames>& screen);

    QSizeF containerSize() const { return m_containerSize; }
    void setContainerSize(const QSizeF& size);

    QRectF stageViewport() const { return m_eval.viewport; }
    QSizeF avatarSize() const { return m_eval.avatarSize; }
    QSizeF shadowSize() const { return m_eval.shadowSize; }
    QPointF figureOrigin() const { return m_eval.layout.origin; }
    QPointF headAnchor() const { return m_eval.layout.headAnchor; }
    QPointF actionAnchor() const { return m_eval.layout.actionAnchor; }
    const QStringList& mountedLayers() const { return m_eval.mountedLayers; }
    QVariantList layerTable() const;
    // Where the features register their layers of the stage and the root.
    OverlayLayerRegistry& layers() const { return m_layers; }
    double companionLayerZ() const { return m_eval.companionLook.zIndex; }
    bool bubbleShown() const { return m_eval.bubbleText.has_value(); }
    QString bubbleText() const { return m_eval.bubbleText.value_or(QString()); }
    bool bubbleShowsWorkingDots() const { return m_eval.bubbleShowsWorkingDots; }
    QString bubbleEmotionMood() const;
    bool tappableHeadLineShown() const { return m_eval.tappableHeadLineShown; }
    bool usesReducedMotionEntrance() const { return m_eval.usesReducedMotionEntrance; }
    QPointF presenceBubbleCenter() const { return m_eval.presenceBubble.center; }
    double companionOpacity() const { return m_eval.companionLook.opacity; }
    bool companionInteractive() const { return m_eval.companionLook.interactionEnabled; }
    bool companionSuspended() const { return m_eval.suspended; }
    bool portalStyleMoves() const { return m_eval.portalStyleMoves; }
    bool impactShakeMoves() const { return m_eval.impactShakeMoves; }
    // What the render clock follows of the facts; as evaluations, their changes wake it.
    bool companionMovedEveryFrame() const { return m_eval.companionMovedEveryFrame; }
    bool renderTimeLooksShown() const { return m_eval.renderTimeLooksShown; }
    QString headCard() const { return m_eval.headCard.value_or(QString()); }
    QPointF headCardCenter() const { return m_eval.headCardPlacement.center; }
    double headCardWidth() const { return m_eval.headCardPlacement.width; }
    QPointF headCardScaleAnchor() const { return m_eval.headCardPlacement.scaleAnchor; }
    QPointF browserActivityDotPosition() const { return m_eval.browserDot; }
    QPointF xpGainFloatAnchor() const { return m_eval.xpAnchor; }
    double narratorSubtitleMaximumWidth() const { return m_eval.subtitleWidth; }
    QPointF composerPosition() const { return m_eval.composerPosition; }
    const DesktopCompanionRadialControlPositions& radialLayout() const { return m_eval.radial; }
    QVariantMap radialPositions() const;
    // The radial controls layer is empty: the chrome stands aside, the controls are held or the
    // companion is carried off.
    bool radialControlsSuppressed() const { return m_eval.radialSuppressed; }
    QString highlightedRadialButton() const;
    // The centre of a radial button's hover label.
    Q_INVOKABLE QPointF radialTooltipPosition(const QString& actionID) const;
    bool coachmarkShown() const { return m_eval.coachmark.has_value(); }
    QPointF coachmarkPosition() const { return m_eval.coachmark.value_or(QPointF()); }
    bool accessoryDropTargeted() const { return m_accessoryDropTargeted; }
    bool accessoryDragInProgress() const { return m_accessoryDragInProgress; }
    void setAccessoryDragInProgress(bool inProgress);

    // The presence bubble's place for the figure at `progress` and `lift` (the positioned
    // layers pass the position model's values every frame the bubble shows): `center`,
    // `maxWidth`, `attachmentSide` ("leading", "center", "trailing"), `trailHeadAnchorX` and
    // `scaleAnchor`. Empty while no bubble shows.
    Q_INVOKABLE QVariantMap positionedBubbleLayout(double progress, double lift) const;
    // The shake of the companion stack after a stage impact, measured on the clock; the view
    // passes the render time so that its binding follows every frame.
    Q_INVOKABLE QPointF impactShakeOffset(double renderSeconds) const;
    // The figure's and its shadow's look during a move between desktop and notch.
    Q_INVOKABLE QVariantMap portalStyle(double renderSeconds) const;

    // The stage came on screen: a presentation already on its way is handled once.
    Q_INVOKABLE void stageAppeared();

    // User actions on the stage.
    Q_INVOKABLE void primaryTap();
    Q_INVOKABLE void secondaryTap();
    Q_INVOKABLE void tapHeadLine();
    // Hands a drop of `data` (of `accessoryMimeType`) to equip; returns what equipping reports.
    // Anything malformed, empty or of another pack is refused and changes nothing, and so is a
    // drag another program started (`fromThisProgram` false): only our own tiles dress the figure.
    Q_INVOKABLE bool acceptAccessoryDrop(const QString& mimeType, const QString& data, bool fromThisProgram);
    Q_INVOKABLE void setAccessoryDropTargeted(bool targeted);

    double renderSeconds() const { return m_renderClockReference->seconds(); }
    RenderClockReference* renderClockReference() const { return m_renderClockReference; }
    double lookSeconds() const { return m_lookSeconds; }
    // The render clock ticked: the render time moves to the clock's now.
    void renderTick();
    // A float or burst starts a look of `durationSeconds`: the render time moves to now (the
    // clock may have rested), which is returned as the look's start, and the render clock
    // keeps ticking until the look is over.
    Q_INVOKABLE double startTimedLook(double durationSeconds);
    // The same for a look that drifts slowly (the sleep Zs): while nothing else on the stage
    // moves, the render clock ticks for it at the slow rate only.
    Q_INVOKABLE double startSlowTimedLook(double durationSeconds);
    // Until when a started look wants ticks; none when none was started.
    const std::optional<QDateTime>& timedLookUntil() const { return m_timedLookUntil; }
    const std::optional<QDateTime>& slowTimedLookUntil() const { return m_slowTimedLookUntil; }

    // How many evaluations changed something (for the benchmark).
    std::uint64_t evaluationCount() const { return m_evaluationCount; }

Q_SIGNALS:
    void highlightedRadialButtonChanged();
    void containerSizeChanged();
    void evaluated();
    void layerTableChanged();
    void renderSecondsChanged();
    void lookSecondsChanged();
    // A float or burst started: the render clock must tick, however deeply it rested.
    void timedLookStarted();

private:
    struct Evaluation
    {
        QRectF viewport;
        QSizeF avatarSize;
        QSizeF shadowSize;
        DesktopStageLayout layout;
        DesktopCompanionControlPositions controls;
        DesktopPresenceBubbleLayout presenceBubble;
        std::optional<double> bubbleAvoidBottomY;
        std::optional<QString> headBubbleText;
        std::optional<QString> bubbleText;
        bool bubbleShowsWorkingDots = false;
        std::optional<CompanionEmotionMood> bubbleEmotionMood;
        bool tappableHeadLineShown = false;
        bool usesReducedMotionEntrance = false;
        DesktopStageContent::CompanionLayerLook companionLook;
        bool suspended = false;
        bool portalStyleMoves = false;
        bool impactShakeMoves = false;
        bool companionMovedEveryFrame = false;
        bool renderTimeLooksShown = false;
        std::optional<QString> headCard;
        DesktopStageContent::HeadCardPlacement headCardPlacement;
        QPointF browserDot;
        QPointF xpAnchor;
        double subtitleWidth = 0;
        QPointF composerPosition;
        // How far the open chat stands aside from its dock to leave the figure in sight.
        std::optional<double> chatShift;
        DesktopCompanionRadialControlPositions radial;
        bool radialSuppressed = false;
        // The point the head bubble hangs from instead of the head, if any.
        std::optional<QPointF> cornerBubbleAnchor;
        std::optional<QPointF> coachmark;
        double bubbleMaximumWidth = 0;
        QStringList mountedLayers;

        bool operator==(const Evaluation&) const = default;
    };

    void evaluate();
    Evaluation computeEvaluation() const;
    // Whether one of the looks drawn at `lookSeconds` runs at `at`.
    bool looksRunAt(const QDateTime& at) const;
    // Moves the looks' time to the render time while a look runs at either.
    void followLooks();
    void runChangeHandlers(const DesktopStageFacts& before);
    void handleClickedPresentationStep();
    const BubbleSizingPolicy& sizing() const;

    DesktopStageModel& m_stage;
    Clock& m_clock;
    OverlayLayerRegistry& m_layers;
    DesktopStageActions& m_actions;
    DesktopStageFacts m_facts;
    std::optional<QString> m_packID;
    double m_packSizeFactor = 1;
    std::optional<DesktopStageContent::ScreenFrames> m_screen;
    std::optional<CompanionEmotionState> m_emotion;
    // Evaluates again when the emotion has faded, so the tint goes with it.
    ClockTimer m_emotionFade;
    QSizeF m_containerSize{0, 0};
    bool m_showedWorkingLineThisTurn = false;
    bool m_accessoryDropTargeted = false;
    bool m_accessoryDragInProgress = false;
    Evaluation m_eval;
    std::uint64_t m_evaluationCount = 0;
    // Starts at the stage's making; each render tick moves it to the clock's now.
    RenderClockReference* const m_renderClockReference;
    std::optional<QDateTime> m_timedLookUntil;
    std::optional<QDateTime> m_slowTimedLookUntil;
    QDateTime m_lookDate;
    double m_lookSeconds = 0;
    mutable std::unique_ptr<BubbleSizingPolicy> m_sizing;
};

} // namespace plumora
