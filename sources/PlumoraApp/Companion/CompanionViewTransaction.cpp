#include "PlumoraApp/Companion/CompanionViewTransaction.h"

namespace plumora {

void CompanionViewTransaction::withoutAnimation(const std::function<void()>& body)
{
    struct Scope
    {
        CompanionViewTransaction& owner;
        explicit Scope(CompanionViewTransaction& o) : owner(o)
        {
            if (owner.m_depth++ == 0)
                Q_EMIT owner.animationsSuppressedChanged();
        }
        ~Scope()
        {
            if (--owner.m_depth == 0)
                Q_EMIT owner.animationsSuppressedChanged();
        }
    } scope(*this);
    body();
}

} // namespace plumora
