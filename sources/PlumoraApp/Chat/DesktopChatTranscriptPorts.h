#pragma once

#include <QObject>
#include <QString>

namespace plumora {

// The browser agent's session as the desktop chat transcript sees it: whether it runs (its
// chip shows), cancelling the run and opening a report. Implemented over the browser agent once
// it exists; until then the transcript has none.
class DesktopChatBrowserAgentPort : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~DesktopChatBrowserAgentPort() override;

    virtual bool running() const = 0;
    // Asks the active runner to stop; nothing without one.
    virtual void cancelRun() = 0;
    // Opens the report of the last run, or `fallbackText` when there is none.
    virtual void openReport(const QString& fallbackText) = 0;

Q_SIGNALS:
    void runningChanged();
};

} // namespace plumora
