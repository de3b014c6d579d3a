#pragma once

#include "PlumoraPlatformKit/FileManager/FileManagerReveal.h"

#include <vector>

namespace plumora {

// Records what the program asked to show, in order.
class SimFileManagerReveal final : public FileManagerReveal
{
    Q_OBJECT
public:
    using FileManagerReveal::FileManagerReveal;
    void revealItems(const QStringList& paths) override { m_revealed.push_back(paths); }
    const std::vector<QStringList>& revealed() const { return m_revealed; }

private:
    std::vector<QStringList> m_revealed;
};

} // namespace plumora
