#pragma once

#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"
#include "PlumoraAppSupport/Diagnostics/DiagnosticsRecords.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// Recovery of a launch that ended without finishing its session: the record under "Recovered",
// the crash reports copied beside it, and the summary for the new launch. Runs on the journal's
// thread, before the new session opens.
namespace plumora::DiagnosticsRecovery {

struct Setup
{
    // The journal's root, which holds the marker "current-session.json" while a session is open.
    QString root;
    // The folders searched for crash reports of the launch; none copies nothing.
    std::vector<QString> crashReportDirectories;
    // Told of the unclean exit; may be null.
    DiagnosticsReportSink* sink = nullptr;
};

// Without a marker, none. With one, the marker goes whatever happens (a bad one is never tried
// again); a readable one is recorded with `now()` as the time of detection and summarised.
// Throws IoError when the recovery record cannot be written.
std::optional<PlumoraDiagnosticsRecoverySummary> recoverUncleanSession(const Setup& setup,
                                                                       const std::function<QDateTime()>& now);

} // namespace plumora::DiagnosticsRecovery
