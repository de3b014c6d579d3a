#include "PlumoraAppSupport/Diagnostics/DiagnosticsRecoveryMessage.h"

namespace plumora {

QString diagnosticsRecoveryMessage(const PlumoraDiagnosticsRecoverySummary& summary, const QLocale& locale)
{
    const qsizetype copied = qsizetype(summary.copiedCrashReportNames.size());
    const QString crashPart = copied > 0
                                  ? QStringLiteral("Copied ") + QString::number(copied) +
                                        QStringLiteral(" matching crash report(s).")
                                  : QStringLiteral("No matching crash report was copied automatically.");
    const QDateTime ended = summary.lastEventAt.toLocalTime();
    const QString when = locale.toString(ended.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                         locale.toString(ended.time(), QLocale::ShortFormat);
    return QStringLiteral("Fablewisp detected an unexpected exit from ") + when + QStringLiteral(". ") +
           crashPart;
}

} // namespace plumora
