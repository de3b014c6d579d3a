#pragma once

#include "PlumoraApp/ShellHosts/MenuSurfaceHost.h"
#include "PlumoraApp/ShellHosts/MenuSurfaceHostConnection.h"

#include <QList>
#include <QString>

#include <optional>

namespace plumora::testing {

// Records the drags and resets the panel's host is told of, as "began 10,20" lines.
class RecordingHeaderHost final : public MenuSurfaceHost
{
public:
    void menuPreferredSizeChanged(QSizeF) override {}
    void menuSystemModalPresentationChanged(bool) override {}
    void menuDragBegan(QPointF point) override { record("began", point); }
    void menuDragChanged(QPointF point) override { record("changed", point); }
    void menuDragEnded(QPointF point) override { record("ended", point); }
    void menuResetRequested() override { reports << QStringLiteral("reset"); }
    void restoreMenuAfterSystemPicker() override {}

    QStringList reports;

private:
    void record(const char* what, QPointF point)
    {
        reports << QStringLiteral("%1 %2,%3").arg(QLatin1String(what)).arg(point.x()).arg(point.y());
    }
};

} // namespace plumora::testing
