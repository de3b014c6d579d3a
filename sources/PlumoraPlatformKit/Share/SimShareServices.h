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
    bool openWithDefaultApplication(const QUrl& item) override
    {
        if (!m_opens)
            return false;
        m_opened.push_back(item);
        return true;
    }

    void setAvailable(ShareService service, bool available)
    {
        if (available)
            m_available.insert(service);
        else
            m_available.erase(service);
    }
    void setOpens(bool opens) { m_opens = opens; }
    const std::vector<std::pair<ShareService, QList<QUrl>>>& performed() const { return m_performed; }
    const std::vector<QUrl>& opened() const { return m_opened; }

private:
    std::set<ShareService> m_available;
    bool m_opens = true;
    std::vector<std::pair<ShareService, QList<QUrl>>> m_performed;
    std::vector<QUrl> m_opened;
};

} // namespace plumora
