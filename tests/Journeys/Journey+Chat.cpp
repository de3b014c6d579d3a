#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <QDir>
#include <QDirIterator>

#include <X11/keysym.h>

namespace plumora::testing {

std::optional<QRect> Journey::openComposer()
{
    const QRect companion = companionBounds().adjusted(-40, -40, 40, 40);
    const QRect screen(QPoint(0, 0), m_screen->size());
    const QImage before = m_screen->grab();
    m_hands->doubleTap(XK_Alt_L, 120ms);
    std::vector<QRect> covered = coveredByOtherWindows();
    covered.push_back(companion);
    // The composer is a large panel; the companion's own motion is kept out above.
    constexpr int composerFloor = 20000;
    if (!waitUntil([&] { return changedPixels(before, m_screen->grab(), covered) >= composerFloor; },
                   stepTimeout))
        return std::nullopt;
    const QImage now = m_screen->grab();
    QRect bounds;
    for (int y = 0; y < now.height(); y += 2)
        for (int x = 0; x < now.width(); x += 2)
            if (!companion.contains(x, y) && changedPixels(before.copy(x, y, 1, 1), now.copy(x, y, 1, 1)) > 0)
                bounds |= QRect(x, y, 2, 2);
    return bounds.intersected(screen);
}

void Journey::sendChatMessage(const QString& text)
{
    m_hands->type(text);
    m_hands->tap(XK_Return);
}

QStringList Journey::chatChunks() const
{
    QStringList chunks;
    QDirIterator each(applicationSupport() + QStringLiteral("/chat-history"), {QStringLiteral("*.enc")},
                      QDir::Files, QDirIterator::Subdirectories);
    // Each companion's folder also holds its sealed revisions file, which is no chunk.
    while (each.hasNext()) {
        const QString path = each.next();
        if (path.contains(QStringLiteral("/chunks/")))
            chunks << path;
    }
    return chunks;
}

QStringList Journey::quarantinedChatFiles() const
{
    QStringList files;
    QDirIterator each(applicationSupport() + QStringLiteral("/chat-history-quarantine"), QDir::Files,
                      QDirIterator::Subdirectories);
    while (each.hasNext())
        files << each.next();
    return files;
}

bool Journey::waitForSoundOnNullSink(std::chrono::milliseconds timeout)
{
    // A stream on the sink while the program speaks.
    return waitUntil(
        [&] {
            QProcess list;
            list.start(QStringLiteral("pactl"),
                       {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
            return list.waitForFinished(5000) && !list.readAllStandardOutput().trimmed().isEmpty();
        },
        timeout);
}

} // namespace plumora::testing
