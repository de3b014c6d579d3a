#pragma once

#include "PlumoraAppSupport/Diagnostics/DiagnosticsRecords.h"

#include <QLocale>
#include <QString>

namespace plumora {

// The notice shown after the journal found that the previous launch ended unexpectedly: when
// it ended (the last event it wrote, in local time) and how many crash reports were kept.
QString diagnosticsRecoveryMessage(const PlumoraDiagnosticsRecoverySummary& summary,
                                   const QLocale& locale = QLocale());

} // namespace plumora
