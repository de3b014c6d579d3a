#pragma once

#include "PlumoraApp/Meeting/MeetingPlatform.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace plumora {

// Names the meeting one piece of evidence shows: a meeting application's identifier, a browser
// address or a window or tab title. The identifier outranks the address, the address the title.
// Stateless; its expressions are compiled once per process. Any thread.
class MeetingPlatformMatcher
{
public:
    std::optional<MeetingPlatform> classify(const std::optional<QUrl>& url,
                                            const std::optional<QString>& bundleID,
                                            const std::optional<QString>& windowTitle) const;

    // The address step alone: the address's text as it stands, case and all.
    std::optional<MeetingPlatform> classifyByURL(const QUrl& url) const;
    std::optional<MeetingPlatform> classifyByTitle(const QString& title) const;

    // The address a tab's text names, or none when it does not parse.
    static std::optional<QUrl> urlFromText(const std::optional<QString>& text);
};

} // namespace plumora
