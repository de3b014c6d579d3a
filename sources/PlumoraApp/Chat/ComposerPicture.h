#pragma once

#include <QImage>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// A picture handed to the views as a value. QML's tooling knows no image type, so the chips and
// the target badge carry the picture in this wrapper to the item that paints it.
struct ComposerPicture
{
    Q_GADGET
    QML_VALUE_TYPE(composerPicture)

public:
    QImage image;

    friend bool operator==(const ComposerPicture& a, const ComposerPicture& b) { return a.image == b.image; }
};

} // namespace plumora
