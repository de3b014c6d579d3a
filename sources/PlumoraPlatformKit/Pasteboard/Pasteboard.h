#pragma once

#include <QObject>
#include <QString>

namespace plumora {

// The desktop's clipboard, for plain text the program puts there. Main thread.
class Pasteboard : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~Pasteboard() override = default;

    // Replaces the clipboard's content with `text`; true when the clipboard took it.
    virtual bool setText(const QString& text) = 0;
    virtual QString text() const = 0;
};

} // namespace plumora
