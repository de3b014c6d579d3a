#include "PlumoraAppSupport/PerUserStore.h"

#include "PlumoraAppSupport/Json.h"

#include "PlumoraAppSupport/Logging.h"

namespace plumora {

namespace {
// Names an entry for the log without its first key, which is a user's key (an e-mail address
// or a name) in most maps.
QString describeEntryForLog(const PerUserEntryProblem& problem)
{
    if (problem.path.isEmpty())
        return QStringLiteral("the whole value");
    QStringList inner = problem.path.mid(1);
    return inner.isEmpty() ? QStringLiteral("an entry")
                           : QStringLiteral("an entry's \"%1\"").arg(inner.join('.'));
}
} // namespace

PerUserStoreBase::PerUserStoreBase(UserDefaults& defaults, QString key)
    : m_defaults(&defaults), m_key(std::move(key))
{
}

PerUserStoreBase::~PerUserStoreBase() = default;

std::optional<Json> PerUserStoreBase::beginLoad()
{
    m_problems.clear();
    m_unreadable.reset();
    std::optional<Json> raw = m_defaults->json(m_key);
    if (!raw)
        return std::nullopt;
    if (!raw->is_object()) {
        m_problems.push_back({{}, QStringLiteral("expected an object, found %1").arg(raw->type_name())});
        finishLoad(*raw);
        return std::nullopt;
    }
    return raw;
}

void PerUserStoreBase::finishLoad(const Json& raw)
{
    if (m_problems.empty())
        return;
    m_unreadable = std::make_unique<Json>(raw);
    for (const PerUserEntryProblem& problem : m_problems)
        qCWarning(lcDefaults).noquote() << QStringLiteral("%1: left out %2 that could not be read: %3")
                                               .arg(m_key, describeEntryForLog(problem), problem.reason);
}

void PerUserStoreBase::keepUnreadableAside()
{
    if (!m_unreadable)
        return;
    const QString base = m_key + QStringLiteral(".unreadable");
    QString name = base;
    for (int suffix = 2;; ++suffix) {
        const std::optional<Json> existing = m_defaults->json(name);
        if (!existing || *existing == *m_unreadable)
            break;
        name = base + QLatin1Char('.') + QString::number(suffix);
    }
    m_defaults->setJson(name, *m_unreadable);
    qCWarning(lcDefaults).noquote()
        << QStringLiteral("%1: kept the data that could not be read under %2").arg(m_key, name);
    m_unreadable.reset();
}

void PerUserStoreBase::writeJson(Json value)
{
    keepUnreadableAside();
    m_defaults->setJson(m_key, value);
}

std::optional<IoError> PerUserStoreBase::writeJsonNow(Json value)
{
    writeJson(std::move(value));
    if (m_defaults->flush())
        return std::nullopt;
    if (m_defaults->writeProblem())
        return m_defaults->writeProblem();
    return IoError(m_key, QStringLiteral("the user defaults could not be written"));
}

void PerUserStoreBase::remove()
{
    keepUnreadableAside();
    m_defaults->remove(m_key);
}

} // namespace plumora
