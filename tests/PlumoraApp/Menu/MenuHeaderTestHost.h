#pragma once

#include "PlumoraApp/Menu/MenuHeaderHost.h"

#include <QList>
#include <QString>

namespace plumora::testing {

// Records what the header reports to the panel's host, as "began 10,20" lines.
class RecordingHeaderHost final : public MenuHeaderHost
{
public:
    bool handlesMenuDrag() const override { return drags; }
    bool handlesMenuReset() const override { return resets; }
    void menuDragBegan(QPointF point) override { record("began", point); }
    void menuDragChanged(QPointF point) override { record("changed", point); }
    void menuDragEnded(QPointF point) override { record("ended", point); }
    void menuResetRequested() override { reports << QStringLiteral("reset"); }

    bool drags = true;
    bool resets = true;
    QStringList reports;

private:
    void record(const char* what, QPointF point)
    {
        reports << QStringLiteral("%1 %2,%3").arg(QLatin1String(what)).arg(point.x()).arg(point.y());
    }
};

} // namespace plumora::testing
