#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace plumora {

// The narrator's story of the cloud arrival and the sleeping companion's line, built on demand.
struct CompanionExtendedOnboardingCopy
{
    QString companionName;
    QString companionID;
    QStringList narratorLines;
    // The pack's own narration; none when the pack ships no such file.
    std::optional<QUrl> narratorAudioURL;
    QString wakeSleepingBody;

    friend bool operator==(const CompanionExtendedOnboardingCopy&,
                           const CompanionExtendedOnboardingCopy&) = default;
};

// The copy for a pack; the name and ID are carried as given. The only side effect is the test
// whether the narration file exists in the pack folder now.
CompanionExtendedOnboardingCopy extendedOnboardingCopy(const QString& packID, const QString& companionName,
                                                       const QUrl& packRootURL);

} // namespace plumora
