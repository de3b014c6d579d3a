#pragma once

#include "PlumoraApp/Meeting/MeetingPlatform.h"

#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace plumora {

class AccessibilityAccess;
class ApplicationMonitor;
class MeetingPlatformMatcher;
class WindowListSource;
struct ContextSnapshot;
struct RunningApplication;

// The result of scanning an application's window titles for a meeting.
struct TitleScan
{
    enum class Kind { matched, noMatch, unreadable };

    Kind kind = Kind::unreadable;
    // Set when matched.
    std::optional<MeetingPlatform> platform;

    static TitleScan matched(MeetingPlatform platform) { return {Kind::matched, platform}; }
    static TitleScan noMatch() { return {Kind::noMatch, std::nullopt}; }
    static TitleScan unreadable() { return {Kind::unreadable, std::nullopt}; }
    bool operator==(const TitleScan&) const = default;
};

// What windows and browser tabs say about a meeting: the titles of one application's windows
// (from the window list, then the accessibility tree's frames), the tabs and front window of a
// context snapshot, and which supported browsers carry audio. Applications are named by their
// canonical meeting identity. Main thread; the accessibility reads run on its own worker.
class MeetingEvidence
{
public:
    struct Sources
    {
        const ApplicationMonitor& applications;
        const WindowListSource& windows;
        const MeetingPlatformMatcher& matcher;
        // Absent where the platform has no accessibility tree.
        AccessibilityAccess* accessibility = nullptr;
    };

    // Each accessibility read may take this long before its program is given up on.
    static constexpr int accessibilityBudgetMilliseconds = 250;

    explicit MeetingEvidence(const Sources& sources) : m_sources(sources) {}

    std::vector<QString> windowListTitles(const std::set<std::int64_t>& processIDs) const;
    QCoro::Task<std::vector<QString>> accessibilityTitles(std::set<std::int64_t> processIDs) const;

    // Strict: only a title holding "zoom meeting" matches. Otherwise a title matches by its
    // first meeting word.
    QCoro::Task<TitleScan> meetingTitleMatch(QString bundlePrefix, bool strict) const;
    std::optional<MeetingPlatform> matchMeeting(const ContextSnapshot& snapshot,
                                                const QString& browserBundle) const;
    QSet<QString> audioActiveSupportedBrowsers(const QSet<QString>& activeAudioBundles) const;

    // A running application's canonical meeting identity.
    static QString identityOf(const RunningApplication& application);

private:
    Sources m_sources;
};

} // namespace plumora
