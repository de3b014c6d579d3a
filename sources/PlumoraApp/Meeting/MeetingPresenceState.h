#pragma once

#include "PlumoraApp/Meeting/MeetingPlatform.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace plumora {

// The debounced meeting state: no meeting, a signal not yet seen long enough, or a meeting in
// progress whose platform stays what it was when it began.
struct MeetingPresenceState
{
    enum class Phase { idle, candidate, active };

    Phase phase = Phase::idle;
    // For a candidate or an active meeting.
    std::optional<MeetingPlatform> platform;
    // A candidate's `since`, an active meeting's `startedAt`.
    QDateTime at;

    static MeetingPresenceState idle() { return {}; }
    static MeetingPresenceState candidate(MeetingPlatform platform, const QDateTime& since)
    {
        return {Phase::candidate, platform, since};
    }
    static MeetingPresenceState active(MeetingPlatform platform, const QDateTime& startedAt)
    {
        return {Phase::active, platform, startedAt};
    }

    bool isIdle() const { return phase == Phase::idle; }
    bool isCandidate() const { return phase == Phase::candidate; }
    bool isActive() const { return phase == Phase::active; }

    bool operator==(const MeetingPresenceState&) const = default;

    // "idle", "candidate(zoomWeb, since: …)" or "active(zoomWeb, startedAt: …)", for the log.
    QString text() const;
};

} // namespace plumora
