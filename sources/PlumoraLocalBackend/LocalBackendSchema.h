#pragma once

#include <QStringList>

#include <vector>

namespace plumora {

// One forward step of the database's schema: the statements that take version `version - 1`
// to `version`. Steps are never edited once released; a change is a new step.
struct LocalSchemaStep
{
    int version = 0;
    QStringList statements;
};

// Every step, in order (LocalBackendSchema.cpp). Each area keeps its tables' statements in its
// own file and the list names them.
std::vector<LocalSchemaStep> localBackendSchema();

// Version 1 of each area's tables.
QStringList localAuthSchemaV1();
QStringList localRestSchemaV1();
QStringList localStorageSchemaV1();
QStringList localFunctionsSchemaV1();
// Version 2: the reward wallets and the grant keys applied to them.
QStringList localRewardGrantsSchemaV2();
// Version 3: the unique keys of the progression state tables.
QStringList localProgressionStateSchemaV3();
// Version 4: the voice agent's single-use conversation tokens.
QStringList localVoiceAgentSchemaV4();
// Version 5: indexes of the members the RPCs look rows up by.
QStringList localLookupIndexesV5();

} // namespace plumora
