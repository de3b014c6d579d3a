#pragma once

#include <QObject>
#include <QStringList>

namespace plumora {

// Shows files and folders to the user in their file manager, selected.
class FileManagerReveal : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Returns at once; `paths` are absolute local paths. Where no file manager answers, the
    // folder holding the first item (or the item itself when it is a folder) is opened instead.
    virtual void revealItems(const QStringList& paths) = 0;
};

} // namespace plumora
