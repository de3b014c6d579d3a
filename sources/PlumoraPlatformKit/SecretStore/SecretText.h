#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace plumora::SecretText {

// A stored secret as text: UTF-8, trimmed of blanks and line breaks; none for bytes that are
// not UTF-8 or for a blank value.
std::optional<QString> fromStoredBytes(const QByteArray& bytes);

} // namespace plumora::SecretText
