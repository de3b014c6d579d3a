#pragma once

#include "PlumoraPlatformKit/AtSpi/AccessibilityTree.h"

#include "PlumoraAppSupport/SerialWorker.h"

#include <QDBusConnection>

#include <memory>

namespace plumora {

// The desktop's accessibility tree, asked over the accessibility bus in AT-SPI's D-Bus protocol.
// Every read is one call to the other program with a time-out of its own. QtDBus carries the
// calls rather than libatspi: that library hands its connections (one of its own to each
// browser) to GLib's default main context, which Qt's event loop dispatches on the main thread,
// so its bookkeeping would run there and on the accessibility worker at once. Made, used and
// destroyed on one thread.
class AtSpiAccessibilityTree final : public AccessibilityTree
{
public:
    // `devicePixelRatio` turns AT-SPI's screen pixels into Qt's global coordinates; `sessionBus`
    // is where the accessibility bus says whether it is on and where it is.
    AtSpiAccessibilityTree(QDBusConnection sessionBus, double devicePixelRatio,
                           int callTimeoutMilliseconds = 250);
    ~AtSpiAccessibilityTree() override;

    bool isEnabled() override;
    AccessibleElementPtr application(std::int32_t processIdentifier) override;
    void beginWork(int budgetMilliseconds) override;

    struct Budget;

private:
    bool connectAccessibilityBus();

    QDBusConnection m_bus;
    // Named per tree; disconnected with it.
    QString m_accessibilityBusName;
    QDBusConnection m_accessibilityBus{QString()};
    std::shared_ptr<Budget> m_budget;
    double m_ratio;
    int m_callTimeout;
};

// The accessibility worker: one thread on which the AT-SPI tree lives and every read runs, one
// piece of work at a time, each within a time budget.
class DesktopAccessibilityAccess final : public AccessibilityAccess
{
public:
    DesktopAccessibilityAccess(QDBusConnection sessionBus, double devicePixelRatio,
                               int workBudgetMilliseconds = 1500);
    ~DesktopAccessibilityAccess() override;

    QCoro::Task<> run(std::function<void(AccessibilityTree&)> work) override;

private:
    AccessibilityTree& tree();

    SerialWorker m_worker;
    QDBusConnection m_bus;
    double m_ratio;
    int m_budget;
    std::unique_ptr<AtSpiAccessibilityTree> m_tree; // touched on the worker only
};

} // namespace plumora
