#include "PlumoraApp/Desktop/Stage/NotchOverlayDashboardModel.h"

#include "PlumoraApp/Desktop/Stage/BrowserAwarenessSuppressionAssets.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/BrowserAwarenessSuppressionTracker.h"
#include "PlumoraApp/Desktop/Stage/NotchLook.h"
#include "PlumoraApp/Desktop/Stage/NotchStageFacts.h"
#include "PlumoraApp/Nook/NookSurfaceVisibility.h"
#include "PlumoraApp/Rendering/View/NativeSpinePlaybackValue.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraPlatformKit/Screens/ScreenProvider.h"

#include <QVariantList>

#include <cmath>

namespace plumora {

NotchDashboardFacts::~NotchDashboardFacts() = default;

namespace {

QString notchPresenceStateName(NotchPresenceState state)
{
    switch (state) {
    case NotchPresenceState::peek:
        return QStringLiteral("peek");
    case NotchPresenceState::speaking:
        return QStringLiteral("speaking");
    case NotchPresenceState::crown:
        break;
    }
    return QStringLiteral("crown");
}

QString notchChromeName(NotchDashboardFrame::Chrome chrome)
{
    switch (chrome) {
    case NotchDashboardFrame::Chrome::suppressionFigure:
        return QStringLiteral("suppressionFigure");
    case NotchDashboardFrame::Chrome::nook:
        return QStringLiteral("nook");
    case NotchDashboardFrame::Chrome::companion:
        break;
    }
    return QStringLiteral("companion");
}

QString notchCaptionName(NotchDashboardFrame::Caption caption)
{
    switch (caption) {
    case NotchDashboardFrame::Caption::presence:
        return QStringLiteral("presence");
    case NotchDashboardFrame::Caption::stack:
        return QStringLiteral("stack");
    case NotchDashboardFrame::Caption::none:
        break;
    }
    return QStringLiteral("none");
}

QVariantMap notchLayoutMap(const PlumoraNotchLayoutMetrics& layout)
{
    return {{QStringLiteral("chromeWidth"), layout.chromeWidth},
            {QStringLiteral("chromeHeight"), layout.chromeHeight},
            {QStringLiteral("hiddenZoneWidth"), layout.hiddenZoneWidth},
            {QStringLiteral("hiddenZoneHeight"), layout.hiddenZoneHeight},
            {QStringLiteral("sideLaneWidth"), layout.sideLaneWidth},
            {QStringLiteral("mascotLaneWidth"), layout.mascotLaneWidth},
            {QStringLiteral("hasHardwareNotch"), layout.hasHardwareNotch},
            {QStringLiteral("trueNotchWidth"), layout.trueNotchSize.width()},
            {QStringLiteral("trueNotchHeight"), layout.trueNotchSize.height()},
            {QStringLiteral("drawsCutoutRecess"), layout.drawsCutoutRecess()}};
}

QDateTime notchDateFromReferenceSeconds(double seconds)
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return reference.addMSecs(qint64(std::llround(seconds * 1000)));
}

} // namespace

NotchOverlayDashboardModel::NotchOverlayDashboardModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_scene(parts.scene), m_screens(parts.screens), m_settings(parts.settings),
      m_facts(parts.facts), m_tracker(parts.tracker)
{
}

NotchOverlayDashboardModel::~NotchOverlayDashboardModel() = default;

void NotchOverlayDashboardModel::setPortalTransition(
    const std::optional<CompanionPlacementTransition>& transition)
{
    if (m_portalTransition == transition)
        return;
    m_portalTransition = transition;
    emit inputsChanged();
}

NotchDashboardInput NotchOverlayDashboardModel::input(double overlayWidth, const QString& screenName,
                                                      const QDateTime& at) const
{
    NotchDashboardInput input;
    input.at = at;
    input.overlayWidth = overlayWidth;
    std::optional<ScreenInfo> screen;
    if (m_screens) {
        for (const ScreenInfo& candidate : m_screens->screens()) {
            if (candidate.name == screenName)
                screen = candidate;
        }
    }
    input.layout = PlumoraNotchLayout::resolve(overlayWidth, screen);
    input.portalTransition = m_portalTransition;
    if (m_tracker) {
        input.suppressionTrack = m_tracker->suppressionTrack();
        input.suppressionPortalTransition = m_tracker->suppressionPortalTransition();
    }
    input.presenceState = m_facts.notchPresenceState();
    input.shoulder = m_facts.notchInteractionShoulder();
    input.presenceTransitionStartedAt = m_facts.notchPresenceTransitionStartedAt();
    input.message = m_facts.notchPresenceMessage();
    input.ambientRetreat = m_facts.activeNotchAmbientRetreat(at);
    input.portalSnapshot = m_facts.notchPortalSnapshot();
    input.animationName = m_scene.companionAnimationName();
    input.playback = m_scene.companionPlayback();
    input.sleeping = m_scene.state().queuedReminder.has_value();
    input.framing = NotchCompanionFramingPolicy::framing(m_scene.selectedPack());
    input.activePlacement = m_scene.state().activePlacement;
    if (m_settings)
        input.nookSurfaceActive = shouldRenderActiveNookSurface(
            m_settings->featureFlags().nooks, input.activePlacement,
            m_portalTransition ? std::optional(m_portalTransition->direction) : std::nullopt);
    return input;
}

QVariantMap NotchOverlayDashboardModel::frame(double overlayWidth, const QString& screenName,
                                              double renderSeconds) const
{
    const QDateTime at = notchDateFromReferenceSeconds(renderSeconds);
    const NotchDashboardInput in = input(overlayWidth, screenName, at);
    const NotchDashboardFrame frame = NotchOverlayDashboard::resolve(in);
    const NotchPortalSnapshot* snapshot =
        in.portalSnapshot && in.portalTransition &&
                in.portalTransition->direction == CompanionPlacementTransitionDirection::fromNotch
            ? &*in.portalSnapshot
            : nullptr;
    const CompanionPack* pack = m_scene.selectedPack();

    QVariantList captions;
    for (const NotchConversationCaptionEntry& entry : frame.captionMessages) {
        captions.append(QVariantMap{{QStringLiteral("text"), entry.text},
                                    {QStringLiteral("shoulder"), rawValue(entry.shoulder)},
                                    {QStringLiteral("isArchived"), entry.isArchived}});
    }
    return {
        {QStringLiteral("chrome"), notchChromeName(frame.chrome)},
        {QStringLiteral("layout"), notchLayoutMap(in.layout)},
        // The companion is on its way into the notch: the nook keeps it hidden until it is there.
        {QStringLiteral("arrivingInNotch"),
         in.portalTransition &&
             in.portalTransition->direction == CompanionPlacementTransitionDirection::toNotch},
        {QStringLiteral("styleScale"), frame.style.scale},
        {QStringLiteral("styleOpacity"), frame.style.opacity},
        {QStringLiteral("styleYOffset"), frame.style.yOffset},
        {QStringLiteral("peekState"), notchPresenceStateName(frame.presenceState)},
        {QStringLiteral("shoulder"), rawValue(frame.motion.shoulder)},
        {QStringLiteral("horizontalProgress"), frame.motion.horizontalProgress},
        {QStringLiteral("riseProgress"), frame.motion.riseProgress},
        {QStringLiteral("mascotCenterX"), frame.mascotCenterX},
        {QStringLiteral("floatOffset"), frame.floatOffset},
        {QStringLiteral("sleeping"), frame.sleeping},
        {QStringLiteral("framing"), notchFramingMap(frame.framing)},
        {QStringLiteral("animationName"), frame.animationName.value_or(QString())},
        {QStringLiteral("playback"), QVariant::fromValue(NativeSpinePlaybackValue{frame.playback})},
        {QStringLiteral("animationLoops"),
         snapshot ? snapshot->animationLoops : m_scene.companionAnimationLoops()},
        {QStringLiteral("allowsMissingSceneFallback"),
         snapshot ? snapshot->allowsMissingSceneFallback : !m_scene.companionSceneLoadPending()},
        {QStringLiteral("symbolName"), snapshot ? snapshot->symbolName
                                       : pack && !pack->previewSymbolName().isEmpty()
                                           ? pack->previewSymbolName()
                                           : QStringLiteral("sparkles")},
        {QStringLiteral("desktopSceneFallback"), frame.desktopSceneFallback},
        {QStringLiteral("message"), frame.message.value_or(QString())},
        {QStringLiteral("caption"), notchCaptionName(frame.caption)},
        {QStringLiteral("captionMessages"), captions},
        {QStringLiteral("maximumBubbleWidth"), frame.maximumBubbleWidth},
        {QStringLiteral("captionTop"), frame.captionTop},
        {QStringLiteral("chromeTakesHits"), frame.chromeTakesHits},
        {QStringLiteral("showsSleepZ"), frame.showsSleepZ},
        {QStringLiteral("timelineTime"), renderSeconds},
    };
}

QUrl NotchOverlayDashboardModel::suppressionPreviewSource() const
{
    return BrowserAwarenessSuppressionAssets::monkeyImageUrl();
}

} // namespace plumora
