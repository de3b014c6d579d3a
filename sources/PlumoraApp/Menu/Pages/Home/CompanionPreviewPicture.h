#pragma once

#include "PlumoraApp/Chat/ComposerPicture.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// Draws a companion's still picture fitted into the item, its aspect kept; nothing without one.
// Painted, so the switcher looks the same under the software scene graph.
class CompanionPreviewPicture : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(plumora::ComposerPicture picture READ picture WRITE setPicture NOTIFY pictureChanged)
    // A picture is set.
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY pictureChanged)

public:
    explicit CompanionPreviewPicture(QQuickItem* parent = nullptr);

    ComposerPicture picture() const { return {m_image}; }
    void setPicture(const ComposerPicture& picture);
    bool hasPicture() const { return !m_image.isNull(); }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void pictureChanged();

private:
    QImage m_image;
};

} // namespace plumora
