#include "PlumoraApp/Creator/CreatorWindowJumps.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Creator/CreatorFigure.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopCreatorRun.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSpatialCatalog.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"

namespace plumora {

CreatorWindowJumps::CreatorWindowJumps(const CreatorFigure& figure, QObject* parent)
    : QObject(parent), m_figure(figure)
{
}

double CreatorWindowJumps::arcEmphasis(CreatorMoveStyle style)
{
    return style == CreatorMoveStyle::leap ? leapArcEmphasis : 1.0;
}

QString CreatorWindowJumps::flightVerb(CreatorMoveStyle style)
{
    return style == CreatorMoveStyle::leap ? QStringLiteral("leaping") : QStringLiteral("jumping");
}

QString CreatorWindowJumps::windowLabel(const QString& platformID) const
{
    for (const WindowSnapTarget& target : m_figure.catalog.desktopCachedSnapTargets())
        if (target.id == platformID)
            return target.ownerApplicationName.value_or(QStringLiteral("that window"));
    return QStringLiteral("that window");
}

void CreatorWindowJumps::creatorMoveToWindow(const QString& platformID, double dropProgress,
                                             CreatorMoveStyle style)
{
    const CreatorFigure& figure = m_figure;
    const QString label = windowLabel(platformID);
    if (!figure.perch.commitSnapToPlatform(platformID, dropProgress, true, true, arcEmphasis(style),
                                           std::nullopt)) {
        figure.setStatus(label + QStringLiteral(" isn't reachable right now — pick another target"));
        return;
    }
    figure.run().dropCreatorQueue();
    figure.setStatus(figure.companionName() + QStringLiteral(" is ") + flightVerb(style) +
                     QStringLiteral(" onto ") + label);
}

QCoro::Task<std::optional<std::uint64_t>>
CreatorWindowJumps::performCreatorQueuedWindowJump(TaskContext context, CreatorMoveStyle style,
                                                   QString platformID, std::uint64_t sequenceID)
{
    const CreatorFigure& figure = m_figure;
    if (figure.draggedOrAirborne())
        co_return std::nullopt;
    const QString label = windowLabel(platformID);
    if (!figure.perch.commitSnapToPlatform(platformID, queuedDropProgress, true, true, arcEmphasis(style),
                                           std::nullopt)) {
        figure.setStatus(label + QStringLiteral(" isn't reachable — skipping the ") +
                         CreatorStudioValues::rawValue(style));
        co_return sequenceID;
    }
    figure.setStatus(figure.companionName() + QStringLiteral(" is ") + flightVerb(style) +
                     QStringLiteral(" onto ") + label);

    // The perch holds the creator's sequence while it flies and clears it once it has landed.
    const QDateTime deadline = figure.clock.now().addMSecs(qint64(landingWaitLimitSeconds * 1000));
    while (figure.creatorSequenceID() && figure.clock.now() < deadline) {
        co_await context.sleepTolerant(seconds(landingPollSeconds));
        if (context.isCancelled())
            co_return std::nullopt;
    }
    if (context.isCancelled())
        co_return std::nullopt;
    if (figure.stage.desktopActivePerchPlatformID() != platformID || figure.draggedOrAirborne()) {
        if (!figure.creatorSequenceID())
            figure.setCreatorSequenceID(sequenceID);
        co_return std::nullopt;
    }

    const std::uint64_t seated = figure.claimSequence();
    figure.setCreatorSequenceID(seated);
    const CompanionPack* pack = figure.scene.selectedPack();
    if (pack && pack->animations() && !pack->animations()->sit.empty()) {
        const QString& entry = pack->animations()->sit.front().phase1;
        if (figure.sceneContains(entry)) {
            co_await context.sleepTolerant(
                seconds(figure.locomotion.sitEntryLoopHandoffDelay(entry) + seatHandOffMarginSeconds));
            if (context.isCancelled())
                co_return std::nullopt;
        }
    }
    co_return seated;
}

} // namespace plumora
