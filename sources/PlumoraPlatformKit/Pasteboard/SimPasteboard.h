#pragma once

#include "PlumoraPlatformKit/Pasteboard/Pasteboard.h"

namespace plumora {

// Holds the text or the file in memory; a test can make it refuse.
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
        return true;
    }
    QString text() const override { return m_text; }
    bool setFile(const QString& path) override
    {
        if (m_refuses)
            return false;
        m_file = path;
        return true;
    }
    QString file() const { return m_file; }
    void setRefuses(bool refuses) { m_refuses = refuses; }

private:
    QString m_text;
    QString m_file;
    bool m_refuses = false;
};

} // namespace plumora
