#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <QFile>

namespace plumora::testing {

QStringList Journey::automationStatusLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // The last line ends in a line feed; a line being written may not have its own yet.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool Journey::waitForAutomationStatus(const QString& path, const QStringList& lines,
                                      std::chrono::milliseconds timeout)
{
    return waitUntil([&] { return automationStatusLines(path) == lines; }, timeout);
}

} // namespace plumora::testing
