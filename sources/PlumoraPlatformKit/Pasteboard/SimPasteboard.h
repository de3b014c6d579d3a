#pragma once

#include "PlumoraPlatformKit/Pasteboard/Pasteboard.h"

namespace plumora {

// Holds one content in memory, as a clipboard does: the text, the file (with its picture when it
// is one, as the desktop's copy gives it) or a picture a test puts there as another program
// would. A test can make it refuse.
class SimPasteboard final : public Pasteboard
{
    Q_OBJECT

public:
    using Pasteboard::Pasteboard;
    bool setText(const QString& text) override
    {
        if (m_refuses)
            return false;
        m_text = text;
        m_file.clear();
        m_image = QImage();
        return true;
    }
    QString text() const override { return m_text; }
    bool setFile(const QString& path) override
    {
        if (m_refuses)
            return false;
        m_file = path;
        m_text.clear();
        m_image = QImage(path);
        return true;
    }
    QString file() const { return m_file; }
    QImage image() const override { return m_image; }
    void setImage(const QImage& image)
    {
        m_image = image;
        m_text.clear();
        m_file.clear();
    }
    void setRefuses(bool refuses) { m_refuses = refuses; }

private:
    QString m_text;
    QString m_file;
    QImage m_image;
    bool m_refuses = false;
};

} // namespace plumora
