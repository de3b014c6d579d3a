#pragma once

#include <QObject>

#include <functional>

namespace plumora {

// Runs `action` once, on the next turn of `context`'s event loop, however many times it was
// requested before then: one change that the system announces as several signals is handled
// once. Owned by `context` (a member of it), so a pending run dies with it.
class CoalescedCall
{
public:
    CoalescedCall(QObject* context, std::function<void()> action);

    void request();

private:
    QObject* m_context;
    std::function<void()> m_action;
    bool m_posted = false;
};

} // namespace plumora
