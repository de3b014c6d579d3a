#include "PlumoraApp/Menu/MenuReleaseNotesText.h"

#include "PlumoraApp/DesignSystem/PlumoraChrome.h"

namespace plumora::MenuReleaseNotesText {

QString heading(PlumoraReleaseNotesSource source)
{
    switch (source) {
    case PlumoraReleaseNotesSource::bundledCurrentVersion:
        return QStringLiteral("Bundled Little Notes");
    case PlumoraReleaseNotesSource::latestPublishedManifest:
        return QStringLiteral("Latest Shipped Notes");
    case PlumoraReleaseNotesSource::fallback:
        break;
    }
    return QStringLiteral("Tiny Update Note");
}

QString footer(const PlumoraReleaseNotesDocument& document, const QString& appVersionLabel)
{
    switch (document.source) {
    case PlumoraReleaseNotesSource::bundledCurrentVersion:
        return QStringLiteral("Showing the notes bundled with this app build.");
    case PlumoraReleaseNotesSource::latestPublishedManifest:
        if (document.version == appVersionLabel)
            return QStringLiteral(
                "These notes came from the latest published release, and you're already on it.");
        return QStringLiteral("These notes came from the latest published release. You're still on v") +
               appVersionLabel + QLatin1Char('.');
    case PlumoraReleaseNotesSource::fallback:
        break;
    }
    return QStringLiteral("Release notes are keeping it simple for now.");
}

QString companionTitle(const QString& companionID)
{
    QString title = companionID;
    title.replace(QLatin1Char('_'), QLatin1Char(' '));
    return title;
}

QColor highlightAccent(int position)
{
    switch (((position % 3) + 3) % 3) {
    case 0:
        return PlumoraChrome::accentA();
    case 1:
        return PlumoraChrome::accentB();
    default:
        return PlumoraChrome::accentC();
    }
}

} // namespace plumora::MenuReleaseNotesText
