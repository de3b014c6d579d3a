#pragma once

#include "PlumoraLocalBackend/Rest/LocalRestQuery.h"

#include <QString>

namespace plumora {

struct LocalTableRule;

// Whether a query key is one of the logic operators ("or", "and", "not.or", "not.and").
bool isRestLogicKey(const QString& key);

// A logic filter ("or=(a.eq.1,and(b.gt.2,c.not.is.null))") as SQL: its conditions take the
// column filters' operators, nest through "and(...)", "or(...)" and their "not." forms, and
// quote a value holding ",", "." or ")" in double quotes. Column names are identifiers only and
// every value is bound, so nothing of the text reaches the SQL. Throws LocalRestError
// (PGRST100, 22P02).
LocalSqlFragment parseRestLogicTree(const QString& key, const QString& value, const LocalTableRule& rule);

} // namespace plumora
