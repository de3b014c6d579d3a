#pragma once

#include "PlumoraApp/Companion/CompanionAnimationServices.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCompanionKit/Models/CompanionOverlayManifest.h"
#include "PlumoraCompanionKit/Semantics/CompanionReactionCatalog.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <limits>

namespace plumora {

// Short layered performances on the desktop (18 to 34 s): the figure keeps one looping base of
// an overlay set while body and arms clips hold, a special clip changes every 5 to 10 s and a
// blink at every step of 2.5 to 4.5 s. They run inside the caller's routine task and stop at
// the next step once the routine's motion sequence is no longer current. Main thread.
class CompanionMixedOverlayBeats : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    explicit CompanionMixedOverlayBeats(CompanionAnimationServices services, QObject* parent = nullptr);

    // With even odds, one beat on an overlay set whose base fits the groups, then back to an
    // idle pose; false when none started (nothing was touched then).
    QCoro::Task<bool> performDesktopMixedOverlayBeatIfEligible(
        TaskContext context, CompanionAnimationSemanticRoleGroups baseRoleGroups, QString emote);
    // The seated phase of a sit routine: for the whole hold, the plain seated loop alternates
    // with seated beats.
    QCoro::Task<> performSeatedHold(TaskContext context, std::uint64_t sequenceID,
                                    std::optional<QString> loopAnimation, QString emote, double holdSeconds);

private:
    const CompanionAnimationOverlayManifest*
    mixedOverlayManifest(const CompanionAnimationSemanticRoleGroups& groups) const;
    const CompanionAnimationOverlayManifest* seatedMixedOverlayManifest() const;
    std::vector<NativeSpineTrackPlayback>
    mixedOverlayHeldTracks(const CompanionAnimationOverlayManifest& overlay, CompanionOverlayMood mood) const;
    QCoro::Task<> runMixedOverlayBeat(TaskContext context, CompanionAnimationOverlayManifest overlay,
                                      CompanionOverlayMood mood, QString emote, std::uint64_t sequenceID,
                                      double maximumHold);
    bool mayContinue(const TaskContext& context, std::uint64_t sequenceID) const;
    void applySeatedLoop(const std::optional<QString>& loopAnimation);

    CompanionAnimationServices m_services;
};

} // namespace plumora
