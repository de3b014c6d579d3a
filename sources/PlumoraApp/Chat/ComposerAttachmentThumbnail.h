#pragma once

#include "PlumoraApp/Chat/ComposerPicture.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// Draws an attachment's picture, scaled to fill the item and cropped to it; nothing without one.
// Painted, so the chips look the same under the software scene graph.
class ComposerAttachmentThumbnail : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(plumora::ComposerPicture image READ image WRITE setImage NOTIFY imageChanged)

public:
    explicit ComposerAttachmentThumbnail(QQuickItem* parent = nullptr);

    ComposerPicture image() const { return {m_image}; }
    void setImage(const ComposerPicture& picture);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void imageChanged();

private:
    QImage m_image;
};

} // namespace plumora
