#include "PlumoraApp/Browser/BrowserComposerState.h"

#include "PlumoraAppSupport/Published.h"

namespace plumora {

void BrowserComposerState::setText(const QString& text)
{
    if (published::assignValue(m_text, text))
        Q_EMIT textChanged();
}

bool BrowserComposerState::isSendKey(int key, int modifiers)
{
    return (key == Qt::Key_Return || key == Qt::Key_Enter) && !(modifiers & Qt::ShiftModifier);
}

QString BrowserComposerState::submit()
{
    const QString goal = m_text.trimmed();
    if (goal.isEmpty())
        return {};
    setText(QString());
    Q_EMIT submitted(goal);
    return goal;
}

} // namespace plumora
