#include "PlumoraLocalBackend/Rest/LocalCatalogRpcs.h"
#include "PlumoraLocalBackend/Rest/LocalRestError.h"

#include <algorithm>

namespace plumora {

namespace {

qint64 petCount(const Json& row, const char* key)
{
    const Json value = row.value(key, Json());
    return value.is_number_integer() ? value.get<qint64>() : 0;
}

} // namespace

LocalRpc localRecordPetRpc(LocalRestService& rest, Clock& clock)
{
    return [&rest, &clock](const LocalCaller& caller, const Json& arguments) -> Json {
        if (!caller.isSignedIn())
            throw LocalRestError::functionRefused(QStringLiteral("plumora_record_pet"), false);
        qint64 count = 1;
        try {
            count = readOr<qint64>(arguments, "p_pet_count", 1);
        } catch (const JsonDecodeError&) {
            throw LocalRestError(400, QStringLiteral("22P02"),
                                 QStringLiteral("invalid input syntax for type integer"));
        }
        if (count < 0)
            throw LocalRestError::raised(QStringLiteral("pet count must not be negative"));

        const QString table = QStringLiteral("user_companion_stats");
        const QString today = clock.now().toUTC().date().toString(QStringLiteral("yyyy-MM-dd"));
        Json row = rest.row(table, caller.userId).value_or(Json::object());
        qint64 total = petCount(row, "total_pets");
        qint64 daily = petCount(row, "daily_pets");
        if (row.value("daily_pet_date", Json()) != Json(today.toStdString()))
            daily = 0;
        // Pets past the day's limit are not counted.
        const qint64 counted = std::clamp<qint64>(LocalCatalog::dailyPetLimit - daily, 0, count);
        total += counted;
        daily += counted;
        row["user_id"] = caller.userId;
        row["total_pets"] = total;
        row["daily_pets"] = daily;
        row["daily_pet_date"] = today;
        row["updated_at"] = LocalRestService::timestampText(clock.now());
        rest.putRow(table, row);

        Json answer = Json::object();
        answer["out_total_pets"] = total;
        answer["out_daily_pets"] = daily;
        answer["out_daily_pet_date"] = today;
        answer["out_daily_limit_reached"] = daily >= LocalCatalog::dailyPetLimit;
        return Json::array({answer});
    };
}

} // namespace plumora
