#include "PlumoraCore/Behavior/CompanionContextHeuristics.h"

#include <algorithm>

namespace plumora {

namespace {

const QStringList& musicAppKeywords()
{
    static const QStringList words{"spotify",  "apple music",   "soundcloud",
                                   "bandcamp", "youtube music", "tidal"};
    return words;
}

const QStringList& musicTitleKeywords()
{
    static const QStringList words{"playlist", "album", "now playing", "lyrics"};
    return words;
}

const QStringList& videoAppKeywords()
{
    static const QStringList words{"youtube", "netflix",   "hulu", "twitch", "disney+",    "prime video",
                                   "vimeo",   "quicktime", "vlc",  "plex",   "crunchyroll"};
    return words;
}

// The watch pages and domains of the video services.
const QStringList& videoAddressFragments()
{
    static const QStringList words{"youtube.com/watch", "netflix.com",    "hulu.com",
                                   "twitch.tv",         "disneyplus.com", "primevideo.com",
                                   "vimeo.com",         "hbomax.com",     "max.com"};
    return words;
}

const QStringList& meetingTitleKeywords()
{
    static const QStringList words{"meeting", "standup", "one-on-one", "1:1"};
    return words;
}

bool isBrowser(const ContextSignalCorpus& corpus)
{
    static const QStringList names{"safari", "chrome", "firefox", "brave", "arc browser", "orion", "browser"};
    static const QStringList identities{"thebrowser.browser", "arc"};
    return ContextSignalCorpus::containsAny(names, corpus.appName) ||
           ContextSignalCorpus::containsAny(identities, corpus.bundleIdentifier);
}

bool isMessaging(const ContextSignalCorpus& corpus)
{
    static const QStringList words{"messages", "mail", "slack", "discord", "telegram", "signal"};
    return ContextSignalCorpus::containsAny(words, corpus.joined);
}

QString lowered(const std::optional<QString>& text)
{
    return text ? text->toLower() : QString();
}

} // namespace

ContextSignalCorpus::ContextSignalCorpus(const ContextSnapshot& snapshot)
    : appName(snapshot.frontmostApplicationName.toLower()),
      bundleIdentifier(lowered(snapshot.frontmostBundleIdentifier)),
      windowTitle(lowered(snapshot.frontmostWindowTitle))
{
    if (!snapshot.browserTabs.empty()) {
        browserTitle = snapshot.browserTabs.front().title.toLower();
        browserURL = lowered(snapshot.browserTabs.front().urlString);
    }
    QStringList parts;
    for (const QString* part : {&appName, &bundleIdentifier, &windowTitle, &browserTitle, &browserURL}) {
        if (!part->isEmpty())
            parts.append(*part);
    }
    joined = parts.join(u' ');
    appTokens = tokens(appName);
    titleTokens = tokens(windowTitle + u' ' + browserTitle);
    joinedTokens = tokens(joined);
}

QSet<QString> ContextSignalCorpus::tokens(const QString& text)
{
    QSet<QString> result;
    QString word;
    for (const char32_t character : text.toUcs4()) {
        if (QChar::isLetterOrNumber(character)) {
            word.append(QString::fromUcs4(&character, 1));
        } else if (!word.isEmpty()) {
            result.insert(word);
            word.clear();
        }
    }
    if (!word.isEmpty())
        result.insert(word);
    return result;
}

bool ContextSignalCorpus::containsAny(const QStringList& keywords, const QString& text)
{
    return std::any_of(keywords.begin(), keywords.end(),
                       [&](const QString& keyword) { return text.contains(keyword); });
}

bool ContextSignalCorpus::titleHasAnyToken(const QStringList& keywords) const
{
    return std::any_of(keywords.begin(), keywords.end(),
                       [&](const QString& keyword) { return titleTokens.contains(keyword); });
}

bool ContextSignalCorpus::joinedHasAnyToken(const QStringList& keywords) const
{
    return std::any_of(keywords.begin(), keywords.end(),
                       [&](const QString& keyword) { return joinedTokens.contains(keyword); });
}

namespace CompanionContextHeuristics {

CompanionContextCategory category(const ContextSnapshot& snapshot)
{
    using C = CompanionContextCategory;
    const ContextSignalCorpus corpus(snapshot);
    const auto containsAny = &ContextSignalCorpus::containsAny;

    if (containsAny(musicAppKeywords(), corpus.appName) ||
        corpus.appTokens.contains(QStringLiteral("music")) ||
        containsAny(musicTitleKeywords(), corpus.windowTitle) ||
        containsAny(musicTitleKeywords(), corpus.browserTitle) ||
        corpus.titleHasAnyToken({QStringLiteral("track"), QStringLiteral("song")}))
        return C::music;

    if (containsAny(videoAppKeywords(), corpus.appName) || corpus.appTokens.contains(QStringLiteral("max")) ||
        containsAny(videoAddressFragments(), corpus.joined) ||
        corpus.titleHasAnyToken(
            {QStringLiteral("episode"), QStringLiteral("trailer"), QStringLiteral("livestream")}))
        return C::video;

    if (containsAny({"docs", "notion", "word", "pages", "preview", "pdf", "reader", "homework", "essay"},
                    corpus.joined))
        return C::document;

    if (containsAny({"xcode", "visual studio code", "cursor", "terminal", "github", "replit"},
                    corpus.joined) ||
        corpus.appTokens.contains(QStringLiteral("code")))
        return C::coding;

    const bool browser = isBrowser(corpus);
    const bool messaging = isMessaging(corpus);

    if (containsAny({"zoom", "teams", "google meet", "webex", "facetime", "huddle", "meet.google"},
                    corpus.joined) ||
        containsAny(meetingTitleKeywords(), corpus.windowTitle) ||
        containsAny(meetingTitleKeywords(), corpus.browserTitle) ||
        (messaging && corpus.titleHasAnyToken({QStringLiteral("call"), QStringLiteral("huddle"),
                                               QStringLiteral("sync"), QStringLiteral("standup")})))
        return C::meeting;

    if (messaging)
        return C::messaging;

    if (containsAny({"figma", "figjam", "canva", "miro", "steam", "itch", "arcade", "simulator", "playground",
                     "prototype", "shorts", "reel", "quiz"},
                    corpus.joined) ||
        corpus.joinedTokens.contains(QStringLiteral("game")))
        return C::interactive;

    if (browser)
        return C::browser;

    if (containsAny({"notes", "calendar", "reminders", "todo", "things", "linear"}, corpus.joined))
        return C::focus;

    return C::unknown;
}

bool isOwnProgram(const ContextSnapshot& snapshot, const QString& ownApplicationID)
{
    const auto normalised = [](const QString& text) { return text.trimmed().toLower(); };
    const QString bundle = normalised(snapshot.frontmostBundleIdentifier.value_or(QString()));
    const QString name = normalised(snapshot.frontmostApplicationName);
    const QString placeholder = QString::fromLatin1(ownPlaceholderIdentifier);
    const QString own = normalised(ownApplicationID);
    return (!bundle.isEmpty() && (bundle == placeholder || (!own.isEmpty() && bundle == own))) ||
           bundle.startsWith(placeholder + QLatin1Char('.')) || name.startsWith(QLatin1String("plumora")) ||
           name.startsWith(QLatin1String("fablewisp"));
}

bool isFullscreenLike(const QRectF& windowFrame, const QRectF& visibleFrame)
{
    if (!(visibleFrame.width() > 0) || !(visibleFrame.height() > 0))
        return false;
    const QRectF overlap = windowFrame.intersected(visibleFrame);
    if (overlap.isNull() || !(overlap.width() > 0) || !(overlap.height() > 0))
        return false;
    return overlap.width() / visibleFrame.width() >= 0.92 && overlap.height() / visibleFrame.height() >= 0.9;
}

std::optional<DesktopContextExcursionGeometry> excursionGeometry(const ContextSnapshot& snapshot,
                                                                 CompanionContextCategory category,
                                                                 const DesktopContextStageMetrics& metrics)
{
    if (category == CompanionContextCategory::meeting || category == CompanionContextCategory::unknown ||
        !snapshot.frontmostWindowFrame)
        return std::nullopt;
    const QRectF window = snapshot.frontmostWindowFrame->toRectF();
    const QRectF& visible = metrics.visibleFrame;
    const QRectF overlap = window.intersected(visible);
    if (overlap.isNull() || !(overlap.width() > 140) || !(overlap.height() > 96) ||
        isFullscreenLike(window, visible))
        return std::nullopt;

    // Heights above the floor (the visible frame's bottom edge); y grows downward here.
    const double headroom = 0.42 * metrics.avatarSize.height();
    const double edgeHeight = visible.bottom() - (overlap.top() + 6);
    double lift = std::max(74.0, std::min(edgeHeight, visible.height() - headroom));
    lift = std::min(metrics.stageSize.height() - headroom, lift);
    if (!(lift > 60))
        return std::nullopt;

    const double inset = std::clamp(0.18 * overlap.width(), 52.0, 132.0);
    DesktopContextExcursionGeometry geometry;
    geometry.targetLift = lift;
    geometry.leftCenterX =
        std::min(overlap.right() - 36, std::max(overlap.left() + inset, overlap.left() + 36));
    geometry.rightCenterX =
        std::max(std::min(overlap.right() - 36, overlap.right() - inset), overlap.left() + 36);
    return geometry;
}

} // namespace CompanionContextHeuristics

} // namespace plumora
