#pragma once

#include <QString>
#include <QUrl>

namespace plumora::testing {

// A file under tests/fixtures/, e.g. fixturePath("qml/Badge.qml").
QString fixturePath(const QString& relativePath);
QUrl fixtureUrl(const QString& relativePath);

} // namespace plumora::testing
