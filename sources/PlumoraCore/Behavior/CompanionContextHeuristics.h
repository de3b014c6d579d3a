#pragma once

#include "PlumoraCore/Models/CompanionContextCategory.h"
#include "PlumoraCore/Models/ContextSnapshot.h"

#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

namespace plumora {

// The stage measures an excursion is planned in. Rectangles are Qt global coordinates (y down).
struct DesktopContextStageMetrics
{
    // The visible frame of the companion's display; its bottom edge is the stage floor.
    QRectF visibleFrame;
    QSizeF stageSize;
    QSizeF avatarSize;

    bool operator==(const DesktopContextStageMetrics&) const = default;
};

// Where an excursion perches on the front window's top edge.
struct DesktopContextExcursionGeometry
{
    // Screen x of the two candidate centres of the figure on the edge.
    double leftCenterX = 0;
    double rightCenterX = 0;
    // Height of the figure above the stage floor.
    double targetLift = 0;

    bool operator==(const DesktopContextExcursionGeometry&) const = default;
};

// The lower-cased text of one snapshot the keyword tests read.
struct ContextSignalCorpus
{
    explicit ContextSignalCorpus(const ContextSnapshot& snapshot);

    QString appName;
    QString bundleIdentifier;
    QString windowTitle;
    QString browserTitle;
    QString browserURL;
    // The non-empty fields above, in that order, joined with one space.
    QString joined;
    QSet<QString> appTokens;
    QSet<QString> titleTokens;
    QSet<QString> joinedTokens;

    // Maximal runs of letters and numbers; every other character separates.
    static QSet<QString> tokens(const QString& text);
    // Any keyword occurs in the text (substring test, words included).
    static bool containsAny(const QStringList& keywords, const QString& text);
    bool titleHasAnyToken(const QStringList& keywords) const;
    bool joinedHasAnyToken(const QStringList& keywords) const;
};

// What the user is doing, told from the front application's names, titles and address by fixed
// keyword tests. Pure.
namespace CompanionContextHeuristics {

CompanionContextCategory category(const ContextSnapshot& snapshot);

// The placeholder ID a build without its own desktop-file ID reports for itself.
inline constexpr auto ownPlaceholderIdentifier = "com.plumora.placeholder";

// The front application is this program: `ownApplicationID` (its desktop-file ID, may be empty),
// the placeholder ID or one below it, or a name beginning "plumora" or "fablewisp" (letter case
// and surrounding space aside). Its own windows never count as what the user is doing.
bool isOwnProgram(const ContextSnapshot& snapshot, const QString& ownApplicationID);

// The window covers at least 92 % of the visible width and 90 % of its height.
bool isFullscreenLike(const QRectF& windowFrame, const QRectF& visibleFrame);

// Where on the front window's top edge an excursion can perch, or none when the category has no
// excursion (meeting, unknown) or the window is missing, too small or full-screen.
std::optional<DesktopContextExcursionGeometry> excursionGeometry(const ContextSnapshot& snapshot,
                                                                 CompanionContextCategory category,
                                                                 const DesktopContextStageMetrics& metrics);

} // namespace CompanionContextHeuristics

} // namespace plumora
