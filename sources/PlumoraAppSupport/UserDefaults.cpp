#include "PlumoraAppSupport/UserDefaults.h"

#include "PlumoraAppSupport/AtomicFileWrite.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace plumora {

namespace {
// Data values are tagged so they never read back as strings or JSON objects of the user's.
constexpr const char* kDataTag = "$data";

bool isDataValue(const Json& value)
{
    return value.is_object() && value.size() == 1 && value.contains(kDataTag) && value[kDataTag].is_string();
}
// A write that was cut off (a kill, a power loss) leaves the atomic writer's temporary file
// beside the real one: "<name>.XXXXXX", six letters or digits. Only those are removed.
void removeInterruptedWrites(const QString& filePath)
{
    const QFileInfo target(filePath);
    const QRegularExpression leftover(
        QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(target.fileName())));
    const QDir folder = target.absoluteDir();
    for (const QString& name : folder.entryList({target.fileName() + QStringLiteral(".*")}, QDir::Files)) {
        if (!leftover.match(name).hasMatch())
            continue;
        if (QFile::remove(folder.filePath(name)))
            qCInfo(lcDefaults).noquote() << "removed the remains of an interrupted write:" << name;
        else
            qCWarning(lcDefaults).noquote()
                << "could not remove the remains of an interrupted write:" << name;
    }
}
} // namespace

std::unique_ptr<UserDefaults> UserDefaults::inMemory()
{
    return std::unique_ptr<UserDefaults>(new UserDefaults(QString(), nullptr));
}

std::unique_ptr<UserDefaults> UserDefaults::openFile(const QString& filePath, Clock& clock)
{
    std::unique_ptr<UserDefaults> defaults(new UserDefaults(filePath, &clock));
    defaults->load(clock);
    return defaults;
}

UserDefaults::UserDefaults(QString filePath, Clock* clock)
    : m_filePath(std::move(filePath)), m_values(std::make_unique<Json>(Json::object())), m_clock(clock)
{
    if (m_clock)
        m_flushTimer = std::make_unique<ClockTimer>(*m_clock);
}

UserDefaults::~UserDefaults()
{
    flush();
}

void UserDefaults::load(const Clock& clock)
{
    removeInterruptedWrites(m_filePath);
    QFile file(m_filePath);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        // Unreadable is not corrupt: keep the file untouched and do not write over it.
        m_writable = false;
        m_loadProblem.emplace(m_filePath,
                              QStringLiteral("cannot read %1: %2").arg(m_filePath, file.errorString()));
        qCWarning(lcDefaults).noquote() << m_loadProblem->what();
        return;
    }
    const QByteArray contents = file.readAll();
    file.close();
    try {
        Json parsed = parseJson(contents);
        if (!parsed.is_object())
            throw JsonDecodeError({}, "expected a JSON object");
        *m_values = std::move(parsed);
        return;
    } catch (const JsonDecodeError& error) {
        const QString aside = m_filePath + QStringLiteral(".corrupt-") +
                              clock.now().toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
        const bool moved = QFile::rename(m_filePath, aside);
        m_writable = moved;
        m_loadProblem.emplace(m_filePath,
                              moved ? QStringLiteral("%1 was unreadable (%2) and was moved aside to %3")
                                          .arg(m_filePath, QString::fromStdString(error.what()), aside)
                                    : QStringLiteral("%1 is unreadable (%2) and could not be moved aside")
                                          .arg(m_filePath, QString::fromStdString(error.what())));
        qCWarning(lcDefaults).noquote() << m_loadProblem->what();
    }
}

const Json* UserDefaults::find(const QString& key) const
{
    const auto found = m_values->find(key.toStdString());
    return found == m_values->end() ? nullptr : &*found;
}

std::optional<bool> UserDefaults::boolean(const QString& key) const
{
    const Json* value = find(key);
    if (!value || !value->is_boolean())
        return std::nullopt;
    return value->get<bool>();
}

std::optional<qint64> UserDefaults::integer(const QString& key) const
{
    const Json* value = find(key);
    if (!value || !value->is_number_integer())
        return std::nullopt;
    try {
        return decodeInteger<qint64>(*value);
    } catch (const JsonDecodeError&) {
        return std::nullopt; // beyond 64 bits signed: not an integer this store wrote
    }
}

std::optional<double> UserDefaults::real(const QString& key) const
{
    const Json* value = find(key);
    if (!value || !value->is_number())
        return std::nullopt;
    return value->get<double>();
}

std::optional<QString> UserDefaults::string(const QString& key) const
{
    const Json* value = find(key);
    if (!value || !value->is_string())
        return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}

std::optional<QByteArray> UserDefaults::data(const QString& key) const
{
    const Json* value = find(key);
    if (!value || !isDataValue(*value))
        return std::nullopt;
    return QByteArray::fromBase64(QByteArray::fromStdString((*value)[kDataTag].get<std::string>()));
}

std::optional<Json> UserDefaults::json(const QString& key) const
{
    const Json* value = find(key);
    if (!value)
        return std::nullopt;
    return std::optional<Json>(std::in_place, *value);
}

void UserDefaults::setBoolean(const QString& key, bool value)
{
    store(key, value);
}

void UserDefaults::setInteger(const QString& key, qint64 value)
{
    store(key, value);
}

void UserDefaults::setReal(const QString& key, double value)
{
    store(key, value);
}

void UserDefaults::setString(const QString& key, const QString& value)
{
    store(key, value.toStdString());
}

void UserDefaults::setData(const QString& key, const QByteArray& value)
{
    store(key, Json{{kDataTag, value.toBase64().toStdString()}});
}

void UserDefaults::setJson(const QString& key, const Json& value)
{
    store(key, value);
}

void UserDefaults::remove(const QString& key)
{
    if (m_values->erase(key.toStdString()) == 0)
        return;
    changed();
    Q_EMIT valueChanged(key);
}

bool UserDefaults::contains(const QString& key) const
{
    return find(key) != nullptr;
}

QStringList UserDefaults::keys() const
{
    QStringList result;
    for (const auto& [key, value] : m_values->items())
        result.append(QString::fromStdString(key));
    return result;
}

void UserDefaults::store(const QString& key, Json value)
{
    // Setting what a key already holds leaves the file as it is (a store that writes its whole
    // map at each update rewrote it unchanged); the setter is still told, as it always was.
    if (const Json* held = find(key); !held || *held != value) {
        (*m_values)[key.toStdString()] = std::move(value);
        changed();
    }
    Q_EMIT valueChanged(key);
}

void UserDefaults::changed()
{
    if (m_filePath.isEmpty())
        return;
    m_dirty = true;
    if (m_flushTimer->isActive())
        return; // the pending write takes this change along
    // Never written inside the change itself: the caller (a care update, a drag) does not wait
    // for the disk. After a quiet spell the write runs as soon as the caller returns to the loop.
    const Duration now = m_clock->monotonicNow();
    const Duration delay = !m_lastWriteAt || now - *m_lastWriteAt >= kFlushInterval
                               ? Duration::zero()
                               : *m_lastWriteAt + kFlushInterval - now;
    m_flushTimer->start(delay, [this] { persist(); });
}

bool UserDefaults::flush()
{
    if (m_filePath.isEmpty())
        return true;
    if (!m_dirty)
        return !m_writeProblem.has_value();
    return persist();
}

bool UserDefaults::persist()
{
    m_flushTimer->stop();
    m_lastWriteAt = m_clock->monotonicNow();
    if (!m_writable) {
        m_writeProblem.emplace(
            m_filePath, QStringLiteral("not writing %1: it could not be read at start").arg(m_filePath));
        return false;
    }
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    const std::string text = m_values->dump(2);
    if (auto failure = writeFileAtomically(m_filePath, QByteArrayView(text.data(), qsizetype(text.size())))) {
        // The file on disk keeps the last write that went through; these values stay pending.
        m_writeProblem.emplace(
            m_filePath,
            QStringLiteral("cannot write %1: %2").arg(m_filePath, QString::fromStdString(failure->what())));
        qCWarning(lcDefaults).noquote() << m_writeProblem->what();
        return false;
    }
    m_dirty = false;
    m_writeProblem.reset();
    return true;
}

} // namespace plumora
