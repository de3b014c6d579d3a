#pragma once

#include <QString>

namespace plumora {

// The work scrypt does per password. Stored with every hash, so a later change of cost leaves
// the passwords hashed before it readable.
struct LocalScryptCost
{
    int log2N = 15; // N = 2^15: 32 MiB of memory with r = 8
    int r = 8;
    int p = 1;
};

// Passwords are kept only as scrypt hashes (OpenSSL's KDF), each with its own random salt, in
// the PHC string form "$scrypt$ln=15,r=8,p=1$<salt>$<hash>".
namespace LocalPasswordHash {

// Throws std::runtime_error when the KDF fails (a cost the library refuses, no memory).
QString make(const QString& password, const LocalScryptCost& cost);
// Whether `password` is the one `stored` was made from (compared in constant time). False for
// a hash of a form this program does not write.
bool matches(const QString& password, const QString& stored);

} // namespace LocalPasswordHash

} // namespace plumora
