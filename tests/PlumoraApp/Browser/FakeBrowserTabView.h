#pragma once

#include "PlumoraApp/Browser/BrowserTabView.h"

#include <QStringList>

#include <functional>

namespace plumora::testing {

// A tab's page that records what the workspace asks of it.
class FakeBrowserTabView : public BrowserTabView
{
public:
    bool back = false;
    bool forward = false;
    QImage image;
    QStringList calls;

    bool canGoBack() const override { return back; }
    bool canGoForward() const override { return forward; }
    void goBack() override { calls << QStringLiteral("goBack"); }
    void goForward() override { calls << QStringLiteral("goForward"); }
    void reload() override { calls << QStringLiteral("reload"); }
    void pauseAllMediaPlayback() override { calls << QStringLiteral("pause"); }
    void stopAndBlank() override { calls << QStringLiteral("blank"); }
    QCoro::Task<QImage> snapshot() override
    {
        // A copy: GCC 12 moves a member named in co_return.
        QImage copy = image;
        co_return copy;
    }
    // Answers every script; none: the script answers nothing.
    std::function<BrowserScriptOutcome(const QString&, BrowserScriptWorld)> scripts;
    QCoro::Task<BrowserScriptOutcome> runScript(QString script, BrowserScriptWorld world) override
    {
        calls << QStringLiteral("script");
        co_return scripts ? scripts(script, world) : BrowserScriptOutcome{};
    }
};

} // namespace plumora::testing
