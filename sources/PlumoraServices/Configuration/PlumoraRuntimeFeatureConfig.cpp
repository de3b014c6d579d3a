#include "PlumoraServices/Configuration/PlumoraRuntimeFeatureConfig.h"

#include "PlumoraAppSupport/JsonRecord.h"

namespace plumora {

std::optional<PlumoraRuntimeFeatureConfig>
PlumoraRuntimeFeatureConfig::merged(const std::optional<PlumoraRuntimeFeatureConfig>& bundled,
                                    const std::optional<PlumoraRuntimeFeatureConfig>& file)
{
    if (!bundled && !file)
        return std::nullopt;
    PlumoraRuntimeFeatureConfig result = bundled.value_or(PlumoraRuntimeFeatureConfig{});
    if (file) {
        std::apply(
            [&](const auto&... fields) {
                ((result.*fields.member =
                      ((*file).*fields.member) ? (*file).*fields.member : result.*fields.member),
                 ...);
            },
            jsonFields());
    }
    return result;
}

} // namespace plumora

template <>
plumora::PlumoraRuntimeFeatureConfig
plumora::record::decodeRecord<plumora::PlumoraRuntimeFeatureConfig>(const plumora::Json& object)
{
    requireObject(object);
    PlumoraRuntimeFeatureConfig config;
    std::apply(
        [&](const auto&... fields) {
            const auto read = [&](const auto& field) {
                const auto found = object.find(field.key);
                if (found == object.end() || found->is_null())
                    return;
                try {
                    config.*field.member = PlumoraFeatureAvailabilities::decode(*found);
                } catch (const JsonDecodeError& error) {
                    throw error.within(field.key);
                }
            };
            (read(fields), ...);
        },
        PlumoraRuntimeFeatureConfig::jsonFields());
    return config;
}

template plumora::Json plumora::record::encodeRecord<plumora::PlumoraRuntimeFeatureConfig>(
    const plumora::PlumoraRuntimeFeatureConfig&);
template void plumora::record::hashRecord<plumora::PlumoraRuntimeFeatureConfig>(
    plumora::record::Hasher&, const plumora::PlumoraRuntimeFeatureConfig&);
