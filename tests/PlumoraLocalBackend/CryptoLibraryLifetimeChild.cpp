// Child process for the crypto library's lifetime tests: a program that uses the local backend,
// ending as such a program ends. A password is hashed on Qt's worker pool, as a sign-up hashes
// it, and main returns; the last exit handler then says whether OpenSSL still stands, as a pool
// thread still winding down at that moment needs it to.
//   keep: keeps the library until the process ends, first thing in main.
//   default: leaves OpenSSL's own exit handler in place.
// Exits 0 when the library still stands at the end, 3 when it was torn down before, 4 when the
// last exit handler never ran, 2 on a bad argument or a failed hash.
#include "PlumoraLocalBackend/Auth/LocalPasswordHash.h"
#include "PlumoraLocalBackend/CryptoLibraryLifetime.h"

#include <QCoreApplication>
#include <QtConcurrent/QtConcurrentRun>

#include <openssl/crypto.h>

#include <cstdlib>
#include <string_view>
#include <unistd.h>

namespace {

// Registered before the library starts, so it runs after the library's own exit handler.
void reportWhetherTheLibraryStands()
{
    // Once the library has been torn down its start refuses at once, reading nothing it freed.
    ::_exit(OPENSSL_init_crypto(0, nullptr) == 1 ? 0 : 3);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string_view mode = argc == 2 ? argv[1] : "";
    if (mode != "keep" && mode != "default")
        return 2;
    std::atexit(reportWhetherTheLibraryStands);
    if (mode == "keep" && !plumora::keepCryptoLibraryUntilProcessEnd())
        return 2;
    QCoreApplication application(argc, argv);
    const QString hash = QtConcurrent::run([] {
                             return plumora::LocalPasswordHash::make(QStringLiteral("correct horse"),
                                                                     {.log2N = 10, .r = 8, .p = 1});
                         }).result();
    return hash.isEmpty() ? 2 : 4;
}
