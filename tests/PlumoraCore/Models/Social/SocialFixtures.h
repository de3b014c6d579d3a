#pragma once

#include "PlumoraAppSupport/Json.h"
#include "TestSupport/Fixtures.h"

#include <QFile>

namespace plumora::testing {

// A JSON file under tests/fixtures/social/.
inline Json socialFixture(const QString& name)
{
    QFile file(fixturePath(QStringLiteral("social/") + name));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + name.toStdString());
    return parseJson(file.readAll());
}

} // namespace plumora::testing
