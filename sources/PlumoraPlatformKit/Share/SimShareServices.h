#pragma once

#include "PlumoraPlatformKit/Share/ShareServices.h"

#include <set>
#include <utility>
#include <vector>

namespace plumora {

// Services a test makes available; records what was shared.
class SimShareServices final : public ShareServices
{
    Q_OBJECT

public:
    using ShareServices::ShareServices;

    bool canPerform(ShareService service, const QList<QUrl>& items) const override
    {
        return m_available.contains(service) && !items.isEmpty();
    }
    bool perform(ShareService service, const QList<QUrl>& items) override
    {
        if (!canPerform(service, items))
            return false;
        m_performed.emplace_back(service, items);
        return true;
    }
    QCoro::Task<bool> presentPicker(QUrl item) override
    {
        if (!m_pickerShows)
            co_return false;
        m_picked.push_back(item);
        co_return true;
    }

    void setAvailable(ShareService service, bool available)
    {
        if (available)
            m_available.insert(service);
        else
            m_available.erase(service);
    }
    void setPickerShows(bool shows) { m_pickerShows = shows; }
    const std::vector<std::pair<ShareService, QList<QUrl>>>& performed() const { return m_performed; }
    const std::vector<QUrl>& picked() const { return m_picked; }

private:
    std::set<ShareService> m_available;
    bool m_pickerShows = true;
    std::vector<std::pair<ShareService, QList<QUrl>>> m_performed;
    std::vector<QUrl> m_picked;
};

} // namespace plumora
