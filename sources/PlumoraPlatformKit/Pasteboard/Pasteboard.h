#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

namespace plumora {

// The desktop's clipboard, for plain text and files the program puts there, and the picture or
// files a person copied elsewhere. Main thread.
class Pasteboard : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~Pasteboard() override = default;

    // Replaces the clipboard's content with `text`; true when the clipboard took it.
    virtual bool setText(const QString& text) = 0;
    virtual QString text() const = 0;
    // Replaces the clipboard's content with the file at the absolute `path`, as a file manager's
    // Copy does, and with its picture when it is one, for programs that paste images; true when
    // the clipboard took it.
    virtual bool setFile(const QString& path) = 0;
    // The picture on the clipboard; a null image when it holds none.
    virtual QImage image() const = 0;
    // The files on the clipboard, in order, as a file manager's Copy puts them there; none when it
    // holds no files.
    virtual QList<QUrl> files() const = 0;
};

} // namespace plumora
