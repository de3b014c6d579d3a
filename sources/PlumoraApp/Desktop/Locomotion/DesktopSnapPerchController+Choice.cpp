#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchPorts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSpatialCatalog.h"
#include "PlumoraApp/Desktop/Locomotion/PerchApplicationClassifier.h"
#include "PlumoraApp/Desktop/Locomotion/WalkablePlatformRules.h"
#include "PlumoraApp/Desktop/Stage/CompanionAnimationChoice.h"
#include "PlumoraApp/Desktop/Stage/CompanionSpeechControl.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"
#include "PlumoraPlatformKit/ElementScanner/FocusedWindowElementScanner.h"

#include <QLoggingCategory>
#include <QSet>

Q_DECLARE_LOGGING_CATEGORY(lcSpatialPerch)

namespace plumora {

namespace {

QSet<QString> choicePlatformIDs(const std::vector<WalkablePlatform>& platforms)
{
    QSet<QString> ids;
    for (const auto& platform : platforms)
        ids.insert(platform.id);
    return ids;
}

QRectF choiceTargetRect(const WindowSnapTarget& target)
{
    return {target.screenRect.x, target.screenRect.y, target.screenRect.width, target.screenRect.height};
}

} // namespace

std::vector<WindowSnapTarget> DesktopSnapPerchController::autonomousPerchCandidates() const
{
    const QSet<QString> platformIDs = choicePlatformIDs(m_stage.desktopWalkablePlatforms());
    std::vector<WindowSnapTarget> candidates;
    for (const auto& target : m_catalog.desktopCachedSnapTargets()) {
        if (target.kind == WindowSnapTarget::Kind::windowTopEdge && target.ownerProcessID &&
            platformIDs.contains(target.id))
            candidates.push_back(target);
    }
    return candidates;
}

std::optional<WindowSnapTarget>
DesktopSnapPerchController::chooseAutonomousPerchTarget(const std::vector<WindowSnapTarget>& candidates)
{
    if (candidates.empty())
        return std::nullopt;
    const auto frontmost = std::find_if(candidates.begin(), candidates.end(),
                                        [](const WindowSnapTarget& target) { return target.isFrontmost; });
    if (frontmost != candidates.end() && frontmost->ownerProcessID)
        FocusedWindowElementScanner::enableWebAccessibility(*frontmost->ownerProcessID);
    return weightedChoice(
        candidates,
        [](const WindowSnapTarget& target) {
            const double base = std::max(0.08, target.relevance);
            return target.isFrontmost ? base * 8 : base;
        },
        m_random);
}

std::optional<WindowSnapTarget>
DesktopSnapPerchController::selectAutonomousPerchTarget(const QString& matchingBundleID)
{
    std::vector<WindowSnapTarget> matching;
    for (auto& target : autonomousPerchCandidates()) {
        if (target.ownerBundleIdentifier == matchingBundleID)
            matching.push_back(std::move(target));
    }
    return chooseAutonomousPerchTarget(matching);
}

bool DesktopSnapPerchController::perchBlocked() const
{
    return isPerched() || m_stage.desktopIsDragging() || m_stage.desktopIsAirborne();
}

std::optional<QString>
DesktopSnapPerchController::selectAutonomousPerchTargetID(const QString& matchingBundleID)
{
    const std::optional<WindowSnapTarget> target = selectAutonomousPerchTarget(matchingBundleID);
    return target ? std::optional<QString>(target->id) : std::nullopt;
}

bool DesktopSnapPerchController::beginAutonomousSnapPerch()
{
    if (perchBlocked())
        return false;
    const auto target = chooseAutonomousPerchTarget(autonomousPerchCandidates());
    return target && beginAutonomousSnapPerch(target->id);
}

bool DesktopSnapPerchController::beginAutonomousSnapPerch(const QString& targetID)
{
    if (perchBlocked())
        return false;
    return commitSnapToPlatform(targetID, m_stage.currentDesktopProgress(m_stage.clock().now()), true, false,
                                1.0, std::nullopt);
}

bool DesktopSnapPerchController::beginAutonomousHobbyPerch(
    const ReviewedBriskoDesktopActivityDescriptor& descriptor, double sustainSeconds)
{
    if (descriptor.phase2Loops.empty() || isPerched() || !onDesktop() || m_stage.desktopIsDragging() ||
        m_stage.desktopIsAirborne())
        return false;
    const QDateTime now = m_stage.clock().now();
    if (m_lastAutonomousPerchAt &&
        m_lastAutonomousPerchAt->msecsTo(now) <= qint64(autonomousPerchSpacing * 1000))
        return false;
    const auto target = selectHobbyPerchTarget();
    if (!target)
        return false;
    return commitSnapToPlatform(target->id, m_stage.currentDesktopProgress(now), true, false, 1.0,
                                HobbyPerchPerformance{descriptor, sustainSeconds});
}

std::optional<WindowSnapTarget> DesktopSnapPerchController::selectHobbyPerchTarget()
{
    const auto metrics = stageMetrics();
    const double limit = metrics ? 0.55 * metrics->stageSize.height() : 0;
    if (!(limit > 0))
        return std::nullopt;
    QSet<QString> lowEnough;
    for (const auto& platform : m_stage.desktopWalkablePlatforms()) {
        if (platform.height <= limit)
            lowEnough.insert(platform.id);
    }
    std::vector<WindowSnapTarget> candidates;
    for (auto& target : autonomousPerchCandidates()) {
        if (lowEnough.contains(target.id) && !PerchApplicationClassifier::isMusicApplication(
                                                 target.ownerBundleIdentifier, target.ownerApplicationName))
            candidates.push_back(std::move(target));
    }
    return chooseAutonomousPerchTarget(candidates);
}

QCoro::Task<bool> DesktopSnapPerchController::beginAutonomousElementPerch()
{
    if (perchBlocked() || !m_access)
        co_return false;
    const QSet<QString> platformIDs = choicePlatformIDs(m_stage.desktopWalkablePlatforms());
    std::optional<WindowSnapTarget> window;
    for (const auto& target : m_catalog.desktopCachedSnapTargets()) {
        if (target.kind == WindowSnapTarget::Kind::windowTopEdge && target.isFrontmost &&
            target.ownerProcessID && platformIDs.contains(target.id)) {
            window = target;
            break;
        }
    }
    if (!window)
        co_return false;
    FocusedWindowElementScanner::enableWebAccessibility(*window->ownerProcessID);
    // The scan runs on the accessibility worker; the guards are asked again after it.
    QPointer<DesktopSnapPerchController> self(this);
    const std::vector<PerchableElement> elements =
        co_await FocusedWindowElementScanner::scan(*m_access, *window->ownerProcessID);
    if (!self || perchBlocked() || elements.empty())
        co_return false;
    const auto index = uniformChoiceIndex(elements.size(), m_random);
    const PerchableElement& element = elements[*index];
    if (element.rect.width() < 30 || element.rect.height() < 8)
        co_return false;
    co_return commitElementPerch(*window, element.rect);
}

bool DesktopSnapPerchController::commitElementPerch(const WindowSnapTarget& window, const QRectF& elementRect)
{
    const auto generation = m_perchGeneration.advance();
    cancelActiveSnapPerch(SnapPerchExitReason::replaced);
    const QRectF windowRect = choiceTargetRect(window);
    m_elementRelRect = QRectF(elementRect.x() - windowRect.x(), elementRect.y() - windowRect.y(),
                              elementRect.width(), elementRect.height());
    const auto metrics =
        stageMetrics().value_or(PerchStageMetrics{QRectF(0, 0, 1440, 900), QSizeF(1440, 900), {}});
    const auto stand = WalkablePlatformRules::elementStand(elementRect, metrics, 0.04);
    m_stage.setDesktopActivePerchPlatformID(window.id);
    m_enteredAt = m_stage.clock().now();
    qCInfo(lcSpatialPerch).noquote() << QStringLiteral("Element perch %1 lift=%2 progress=%3")
                                            .arg(window.id)
                                            .arg(qint64(stand.lift))
                                            .arg(stand.progress, 0, 'f', 2);
    startLifecycle(Commit{window.id, *window.ownerProcessID, window.ownerBundleIdentifier,
                          window.ownerApplicationName, windowRect, stand.progress, stand.lift, true, false,
                          1.0, std::nullopt, generation});
    return true;
}

void DesktopSnapPerchController::devTriggerAutonomousPerch()
{
    if (!onDesktop()) {
        const QString name = m_chat.companionName();
        if (m_status)
            m_status->setStatusMessage(QStringLiteral("Move ") + name +
                                       QStringLiteral(" to the desktop to autoperch"));
        return;
    }
    startTask(m_stage.clock(), this, QStringLiteral("developer autoperch"),
              [this](TaskContext) -> QCoro::Task<> {
                  bool started = co_await beginAutonomousElementPerch();
                  if (!started)
                      started = beginAutonomousSnapPerch();
                  const QDateTime now = m_stage.clock().now();
                  if (started) {
                      m_lastAutonomousPerchAt = now;
                      if (m_autonomy)
                          m_autonomy->recordWindowPerchOutcome(now);
                  } else if (m_status) {
                      m_status->setStatusMessage(QStringLiteral("No perchable window in view to autoperch"));
                  }
              });
}

} // namespace plumora
