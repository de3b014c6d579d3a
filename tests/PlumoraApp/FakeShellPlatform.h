#pragma once

#include "PlumoraApp/Shell/ShellPlatform.h"

#include <QString>
#include <QWindow>

#include <vector>

namespace plumora::testing {

// A window system whose compositing a test switches, and which records taskbar hints.
class FakeShellPlatform final : public ShellPlatform
{
public:
    struct HintedWindow
    {
        QString title;
        bool wasVisible;
    };

    bool isCompositingActive(const QScreen&) const override { return compositing; }
    void keepOffTaskbarAndPager(QWindow& window) const override
    {
        hinted.push_back({window.title(), window.isVisible()});
    }

    bool compositing = true;
    mutable std::vector<HintedWindow> hinted;
};

} // namespace plumora::testing
