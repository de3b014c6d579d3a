#pragma once

#include "PlumoraPlatformKit/Browser/BrowserTabSnapshotProvider.h"

#include <QStringList>

#include <map>

namespace plumora::testing {

// A provider whose four transports answer what the test sets, and which records the calls.
struct ScriptedTransports
{
    bool permitted = true;
    ScriptedBrowserTabCapture scripted;
    std::optional<AccessibilityBrowserContext> accessibility;
    std::optional<QString> windowServerTitle;
    QStringList calls;

    BrowserTabSnapshotProvider provider()
    {
        return BrowserTabSnapshotProvider{[this](const QString&) {
                                              calls << QStringLiteral("script");
                                              return scripted;
                                          },
                                          [this] {
                                              calls << QStringLiteral("permission");
                                              return permitted;
                                          },
                                          [this](const BrowserApplication&) {
                                              calls << QStringLiteral("accessibility");
                                              return accessibility;
                                          },
                                          [this](std::int32_t) {
                                              calls << QStringLiteral("windowServer");
                                              return windowServerTitle;
                                          }};
    }

    static ScriptedBrowserTabCapture
    script(std::optional<QString> title, std::optional<QString> url,
           BrowserTabMetadataSource source = BrowserTabMetadataSource::scriptedActiveTab)
    {
        return {ScriptedBrowserTabContext{std::move(title), std::move(url), source, source}, std::nullopt,
                false};
    }
};

inline BrowserApplication firefoxApplication(std::int32_t processIdentifier = 4100)
{
    return {QStringLiteral("firefox-esr"), QStringLiteral("Firefox ESR"), processIdentifier};
}

inline BrowserApplication chromeApplication(std::int32_t processIdentifier = 4200)
{
    return {QStringLiteral("google-chrome"), QStringLiteral("Google Chrome"), processIdentifier};
}

} // namespace plumora::testing
