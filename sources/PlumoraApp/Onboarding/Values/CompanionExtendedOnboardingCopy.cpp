#include "PlumoraApp/Onboarding/Values/CompanionExtendedOnboardingCopy.h"

#include <QDir>
#include <QFileInfo>

namespace plumora {

namespace {

constexpr auto narratorAudioRelativePath = "resources/narrator-arrival.mp3";

std::optional<QUrl> existingNarratorAudio(const QUrl& packRootURL)
{
    if (!packRootURL.isLocalFile())
        return std::nullopt;
    const QString path = QDir(packRootURL.toLocalFile()).filePath(QLatin1String(narratorAudioRelativePath));
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return QUrl::fromLocalFile(path);
}

} // namespace

CompanionExtendedOnboardingCopy extendedOnboardingCopy(const QString& packID, const QString& companionName,
                                                       const QUrl& packRootURL)
{
    CompanionExtendedOnboardingCopy copy{.companionName = companionName,
                                         .companionID = packID,
                                         .narratorAudioURL = existingNarratorAudio(packRootURL)};
    if (packID == QStringLiteral("zuva")) {
        copy.narratorLines = {
            QStringLiteral("once, in a warm and faraway place, there was a small, round, extremely relaxed "
                           "capybara named Zuva."),
            QStringLiteral(
                "one slow afternoon he dozed off on a raft of clouds, and floated clean off the map."),
            QStringLiteral("until he washed up here. on your screen. still fast asleep."),
            QStringLiteral("this is his story \u2014"),
            QStringLiteral("though, by the look of things \u2014 it appears to be yours now too."),
        };
        copy.wakeSleepingBody = QStringLiteral("he's still dozing. unbothered.");
        return copy;
    }
    copy.narratorLines = {
        QStringLiteral("once, in a warm and faraway place, there was a small, round, extremely relaxed "
                       "capybara named Dizo."),
        QStringLiteral(
            "one slow afternoon she dozed off on a raft of clouds, and floated clean off the map."),
        QStringLiteral("...until she washed up here. on your screen. still fast asleep."),
        QStringLiteral("this is her story."),
        QStringLiteral("though, by the look of things... it appears to be yours now too."),
    };
    copy.wakeSleepingBody = QStringLiteral("she's still fast asleep.");
    return copy;
}

} // namespace plumora
