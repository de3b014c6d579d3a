#include "PlumoraApp/Menu/Pages/Developer/DeveloperJumpLabReadouts.h"

namespace plumora::DeveloperJumpLabReadouts {

QString valueText(double value, const QString& unit)
{
    return QString::asprintf("%.2f", value) + unit;
}

int legendIndex(double value, double lower, double upper)
{
    return value >= (lower + upper) / 2 ? 1 : 0;
}

} // namespace plumora::DeveloperJumpLabReadouts
