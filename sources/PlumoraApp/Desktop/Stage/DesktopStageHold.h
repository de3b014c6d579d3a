#pragma once

#include <QString>

#include <set>

namespace plumora {

// An effect on the stage that more than one feature may ask for at once. Each asks under a name
// of its own, so that one letting go leaves the effect held for the others.
class DesktopStageHold
{
public:
    void set(const QString& holder, bool holds)
    {
        if (holds)
            m_holders.insert(holder);
        else
            m_holders.erase(holder);
    }
    bool held() const { return !m_holders.empty(); }

    bool operator==(const DesktopStageHold&) const = default;

private:
    std::set<QString> m_holders;
};

} // namespace plumora
