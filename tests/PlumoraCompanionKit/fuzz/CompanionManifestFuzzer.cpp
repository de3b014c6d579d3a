// libFuzzer entry point: any bytes as "manifest.json" and as "accessories.json". A document
// either decodes into a record that survives encoding, or fails with JsonDecodeError.

#include "PlumoraAppSupport/Json.h"
#include "PlumoraCompanionKit/Models/CompanionAccessoryCatalog.h"
#include "PlumoraCompanionKit/Models/CompanionPackManifest.h"

#include <cstdlib>

namespace {
template <typename Record> void check(const QByteArray& bytes)
{
    try {
        const Record record = Record::decode(bytes);
        const Record again = Record::decode(QByteArray::fromStdString(record.encode().dump()));
        if (!(again == record) || qHash(again) != qHash(record))
            std::abort();
    } catch (const plumora::JsonDecodeError&) {
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    check<plumora::CompanionPackManifest>(bytes);
    check<plumora::CompanionAccessoryCatalog>(bytes);
    return 0;
}
