#pragma once

// The coding half of PerUserStore: what load() and write() do with the JSON library. Included by
// the source files that call them.

#include "PlumoraAppSupport/JsonRecord.h"
#include "PlumoraAppSupport/PerUserStore.h"

namespace plumora {

namespace perUser {
// Decodes a value of a per-user map. Text maps are read entry by entry: an entry that cannot be
// read is left out and noted in `problems`, the others are kept. Anything else decodes whole.
template <typename T>
T decodeEntries(const Json& value, QStringList& path, std::vector<PerUserEntryProblem>& problems)
{
    if constexpr (record::IsTextMap<T>::value) {
        requireObject(value);
        T result;
        for (const auto& [key, member] : value.items()) {
            // The entry is decoded before it is placed: decoding grows `path`, which would leave
            // a reference to its last name dangling.
            const QString name = QString::fromStdString(key);
            path.append(name);
            try {
                auto entry = decodeEntries<typename T::mapped_type>(member, path, problems);
                result.emplace(name, std::move(entry));
            } catch (const JsonDecodeError& error) {
                problems.push_back({path, QString::fromStdString(error.what())});
            }
            path.removeLast();
        }
        return result;
    } else {
        return record::decode<T>(value);
    }
}
} // namespace perUser

template <typename Value> typename PerUserStore<Value>::Map PerUserStore<Value>::load()
{
    const std::optional<Json> raw = beginLoad();
    if (!raw)
        return {};
    QStringList path;
    Map result = perUser::decodeEntries<Map>(*raw, path, m_problems);
    finishLoad(*raw);
    return result;
}

template <typename Value> void PerUserStore<Value>::write(const Map& map)
{
    writeJson(record::encode(map));
}

template <typename Value> std::optional<IoError> PerUserStore<Value>::writeNow(const Map& map)
{
    return writeJsonNow(record::encode(map));
}

} // namespace plumora
