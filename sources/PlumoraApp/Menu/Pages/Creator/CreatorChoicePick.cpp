#include "PlumoraApp/Menu/Pages/Creator/CreatorChoicePick.h"

#include <algorithm>

namespace plumora {

QString creatorEffectiveChoice(const QList<CreatorChoiceRow>& choices, const QString& raw)
{
    if (std::any_of(choices.begin(), choices.end(),
                    [&](const CreatorChoiceRow& row) { return row.id == raw; }))
        return raw;
    return choices.isEmpty() ? QString() : choices.first().id;
}

void CreatorChoicePick::setChoices(const QList<CreatorChoiceRow>& choices)
{
    if (choices == m_choices)
        return;
    m_choices = choices;
    Q_EMIT changed();
}

void CreatorChoicePick::setSelected(const QString& id)
{
    if (id == m_selected)
        return;
    m_selected = id;
    Q_EMIT changed();
}

QStringList CreatorChoicePick::titles() const
{
    QStringList texts;
    for (const CreatorChoiceRow& row : m_choices)
        texts.append(row.title);
    return texts;
}

QString CreatorChoicePick::effective() const
{
    return creatorEffectiveChoice(m_choices, m_selected);
}

int CreatorChoicePick::effectiveIndex() const
{
    const QString id = effective();
    for (qsizetype i = 0; i < m_choices.size(); ++i)
        if (m_choices.at(i).id == id)
            return static_cast<int>(i);
    return -1;
}

void CreatorChoicePick::pick(int index)
{
    if (index >= 0 && index < m_choices.size())
        setSelected(m_choices.at(index).id);
}

} // namespace plumora
