#pragma once

#include "PlumoraAppSupport/ResourceBundle.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

namespace PlumoraMenuHeaderBackdrop {

// The backdrop video `name.extension` in the bundle's "Backgrounds" folder, else at the bundle's
// top level; none when it is in neither.
std::optional<QUrl> videoUrl(const ResourceBundle& bundle, const QString& name, const QString& extension);

} // namespace PlumoraMenuHeaderBackdrop

// The header backdrop's video for the view, found in the program's resource bundle.
class MenuHeaderBackdropVideos : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PlumoraMenuHeaderBackdrop)
    QML_SINGLETON

public:
    using QObject::QObject;

    // The video's address; an empty address when the bundle has no such file.
    Q_INVOKABLE QUrl videoUrl(const QString& name, const QString& extension) const;
};

} // namespace plumora
