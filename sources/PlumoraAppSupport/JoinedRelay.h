#pragma once

#include <utility>

namespace plumora {

// The seam of a real cycle: parts built before the one that answers for them hold a relay from
// their construction on, and the later part's composition joins it for that part's lifetime
// (Joined). Joins nest: while one lives its target answers, and the one joined before answers
// again after it. A relay derives from the interface it stands in for and from this, and says
// what it answers while nothing is joined. Main thread.
template <typename Target> class JoinedRelay
{
public:
    JoinedRelay() = default;
    JoinedRelay(const JoinedRelay&) = delete;
    JoinedRelay& operator=(const JoinedRelay&) = delete;

    // `target` answers while this lives; the one that answered before answers again after.
    class Joined
    {
    public:
        Joined(JoinedRelay& relay, Target& target)
            : m_relay(relay), m_previous(std::exchange(relay.m_target, &target))
        {
        }
        ~Joined() { m_relay.m_target = m_previous; }
        Joined(const Joined&) = delete;
        Joined& operator=(const Joined&) = delete;

    private:
        JoinedRelay& m_relay;
        Target* const m_previous;
    };

    // What answers now; null while nothing is joined.
    const Target* joined() const { return m_target; }

protected:
    ~JoinedRelay() = default;
    Target* target() const { return m_target; }

private:
    Target* m_target = nullptr;
};

} // namespace plumora
