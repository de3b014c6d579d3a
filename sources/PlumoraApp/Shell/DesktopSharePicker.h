#pragma once

#include <QList>
#include <QRect>
#include <QUrl>

class QWindow;

namespace plumora {

// The desktop's way of offering files to other applications (mail, chat, the file manager),
// shown next to a point of one of our windows. The desktop camera provides it; until then the
// overlay has none and reports that nothing was offered.
class DesktopSharePicker
{
public:
    virtual ~DesktopSharePicker();

    // Offers `items`, anchored at `anchor` (window coordinates of `window`), preferring to open
    // towards `preferredEdge` of it.
    virtual void present(const QList<QUrl>& items, QWindow& window, const QRect& anchor,
                         Qt::Edge preferredEdge) = 0;
};

} // namespace plumora
