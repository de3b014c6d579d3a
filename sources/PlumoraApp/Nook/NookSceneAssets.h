#pragma once

#include "PlumoraAppSupport/ResourceBundle.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QQuickImageProvider>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace plumora {

// The one loader of nook art: "<subdirectory>/<name>.png" of the resource bundle, else
// "<name>.png" at its top level. Each file is read once; a name with no readable image is
// remembered as a miss for the life of the loader and never looked up again.
class NookSceneAssets
{
public:
    explicit NookSceneAssets(ResourceBundle bundle);

    // The picture; none for a missing or unreadable file.
    std::optional<QImage> image(const QString& name, const QString& subdirectory);
    // "<subdirectory>/<name>": the key of the cache and of the misses.
    static QString key(const QString& name, const QString& subdirectory);
    // How many times a file was read; for tests of the cache.
    int fileReads() const { return m_fileReads; }
    bool isKnownMiss(const QString& name, const QString& subdirectory) const
    {
        return m_misses.contains(key(name, subdirectory));
    }

private:
    ResourceBundle m_bundle;
    QHash<QString, QImage> m_cache;
    QSet<QString> m_misses;
    int m_fileReads = 0;
};

// Hands nook art to the views: "image://plumora-nook/<subdirectory>/<name>". A missing picture
// is an empty image, and the view draws its own stand-in.
class NookSceneImageProvider : public QQuickImageProvider
{
public:
    static constexpr auto providerName = "plumora-nook";

    explicit NookSceneImageProvider(ResourceBundle bundle);

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    // The views may ask from the image loader's thread.
    QMutex m_mutex;
    NookSceneAssets m_assets;
};

// `PlumoraNookArt.source(resourceName, subdirectory)` for an Image's source.
class NookSceneImageSource : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PlumoraNookArt)
    QML_SINGLETON

public:
    explicit NookSceneImageSource(QObject* parent);
    // Installs the art provider on the engine that first uses the nook's art.
    static NookSceneImageSource* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // The image address of a nook picture; empty for an empty name.
    Q_INVOKABLE static QUrl source(const QString& name, const QString& subdirectory);
};

} // namespace plumora
