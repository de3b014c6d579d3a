#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace plumora::testing {

// Records the addresses Qt would have handed to the desktop's programs.
class DesktopHandOffs : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

} // namespace plumora::testing
