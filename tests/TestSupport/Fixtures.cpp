#include "TestSupport/Fixtures.h"

namespace plumora::testing {

QString fixturePath(const QString& relativePath)
{
    // CTest passes the source folder; a test binary started by hand falls back to the one it
    // was built from.
    QString sourceDir = qEnvironmentVariable("PLUMORA_SOURCE_DIR");
    if (sourceDir.isEmpty())
        sourceDir = QStringLiteral(PLUMORA_TEST_SOURCE_DIR);
    return sourceDir + QStringLiteral("/tests/fixtures/") + relativePath;
}

QUrl fixtureUrl(const QString& relativePath)
{
    return QUrl::fromLocalFile(fixturePath(relativePath));
}

} // namespace plumora::testing
