#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace plumora {

// The client tool a companion's reply runs, as the chat turn's tool activity answers it: the
// line the nook's activity indicator shows while it runs. Main thread.
class DesktopChatRunningTool : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~DesktopChatRunningTool() override;

    // The running tool's line; none when no tool runs.
    virtual const std::optional<QString>& activity() const = 0;

Q_SIGNALS:
    void activityChanged();
};

} // namespace plumora
