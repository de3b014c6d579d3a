#include "PlumoraApp/Progression/ProgressionDisplayModel.h"

#include "PlumoraAppSupport/Published.h"

namespace plumora {

ProgressionDisplayModel::ProgressionDisplayModel(QObject* parent) : QObject(parent) {}

ProgressionDisplayModel::~ProgressionDisplayModel() = default;

void ProgressionDisplayModel::setPetFloatTrigger(int value)
{
    if (published::assignValue(m_petFloatTrigger, value))
        Q_EMIT petFloatTriggerChanged();
}

void ProgressionDisplayModel::setSleepZFloatTrigger(int value)
{
    if (published::assignValue(m_sleepZFloatTrigger, value))
        Q_EMIT sleepZFloatTriggerChanged();
}

void ProgressionDisplayModel::setNotchSleepZFloatTrigger(int value)
{
    if (published::assignValue(m_notchSleepZFloatTrigger, value))
        Q_EMIT notchSleepZFloatTriggerChanged();
}

} // namespace plumora
