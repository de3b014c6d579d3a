#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace plumora {

// One order to load something into a tab. A host applies each request once, by its id.
struct BrowserLoadRequest
{
    QUuid id = QUuid::createUuid();
    std::optional<QUrl> url;
    // Loaded with no base address, and only when there is no URL.
    std::optional<QString> html;

    bool operator==(const BrowserLoadRequest&) const = default;
};

// One tab of the workspace.
struct BrowserTab
{
    QUuid id = QUuid::createUuid();
    QString title;
    // The address as the address field shows it.
    QString addressText;
    // None for the welcome page.
    std::optional<QUrl> currentURL;
    // The last address error, shown over the page until the tab next loads.
    std::optional<QString> errorText;
    bool canGoBack = false;
    bool canGoForward = false;
    BrowserLoadRequest loadRequest;

    // A welcome tab without a URL; otherwise a tab loading it.
    explicit BrowserTab(const std::optional<QUrl>& initialURL = std::nullopt);

    bool operator==(const BrowserTab&) const = default;
};

// What a page reports once a navigation finished.
struct BrowserPageMetadata
{
    QString title;
    std::optional<QUrl> url;
    bool canGoBack = false;
    bool canGoForward = false;
};

// One entry of the workspace chat.
struct BrowserChatMessage
{
    QUuid id = QUuid::createUuid();
    // "You" or "Fablewisp".
    QString role;
    QString text;
    bool isUser = false;

    bool operator==(const BrowserChatMessage&) const = default;
};

// The answer of an agent operation: its summary is read by the language model unchanged.
struct BrowserAgentResult
{
    bool success = false;
    QString summary;

    bool operator==(const BrowserAgentResult&) const = default;
};

// The outcome of one agent run, shown in the report window.
struct BrowserRunReport
{
    QString goal;
    // Lines separated by line feeds.
    QString summary;
    bool failed = false;
    QDateTime finishedAt;
};

// The title a tab takes for an address: its host, else its last path component.
QString browserTitleFor(const QUrl& url);

} // namespace plumora
