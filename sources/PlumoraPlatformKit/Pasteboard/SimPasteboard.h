#pragma once

#include "PlumoraPlatformKit/Pasteboard/Pasteboard.h"

namespace plumora {

// Holds one content in memory, as a clipboard does: the text, the file (with its picture when it
// is one, as the desktop's copy gives it), the files or the picture a test puts there as another
// program would. A test can make it refuse.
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
        m_files.clear();
        m_image = QImage();
        return true;
    }
    QString text() const override { return m_text; }
    bool setFile(const QString& path) override
    {
        if (m_refuses)
            return false;
        m_files = {QUrl::fromLocalFile(path)};
        m_text.clear();
        m_image = QImage(path);
        return true;
    }
    // The file the program put there last; empty when it holds none.
    QString file() const { return m_files.isEmpty() ? QString() : m_files.front().toLocalFile(); }
    QImage image() const override { return m_image; }
    QList<QUrl> files() const override { return m_files; }
    void setImage(const QImage& image)
    {
        m_image = image;
        m_text.clear();
        m_files.clear();
    }
    // Files copied in another program, as a file manager's Copy of several puts them: no picture.
    void setFiles(const QList<QUrl>& files)
    {
        m_files = files;
        m_text.clear();
        m_image = QImage();
    }
    void setRefuses(bool refuses) { m_refuses = refuses; }

private:
    QString m_text;
    QList<QUrl> m_files;
    QImage m_image;
    bool m_refuses = false;
};

} // namespace plumora
