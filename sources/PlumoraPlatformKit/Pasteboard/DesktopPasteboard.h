#pragma once

#include "PlumoraPlatformKit/Pasteboard/Pasteboard.h"

namespace plumora {

// The clipboard through Qt; on X11 the program owns the selection once it set the text.
class DesktopPasteboard final : public Pasteboard
{
    Q_OBJECT

public:
    using Pasteboard::Pasteboard;
    bool setText(const QString& text) override;
    QString text() const override;
    bool setFile(const QString& path) override;
    QImage image() const override;
    QList<QUrl> files() const override;
};

} // namespace plumora
