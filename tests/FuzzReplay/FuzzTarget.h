#pragma once

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>

// One fuzz target's entry, written once and run two ways: as the libFuzzer program of the asan
// preset (PLUMORA_LIBFUZZER), and by plumora_fuzz_replay, which feeds it every file of the
// target's seed folder in every test run. Rejected input is fine; a crash, a sanitizer report or
// an escaping exception is a fault.
//
//     PLUMORA_FUZZ_TARGET(ThingFuzzer)
//     {
//         decodeThing(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
//         return 0;
//     }

namespace plumora::testing {

using FuzzEntry = int (*)(const std::uint8_t* data, std::size_t size);

// Makes `entry` the replay program's target `name`.
bool registerFuzzEntry(const char* name, FuzzEntry entry);

// The application object the Qt parts under test need; made once, never destroyed (libFuzzer
// leaves by exit()).
inline void ensureFuzzApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
#ifdef PLUMORA_LIBFUZZER
    // Millions of rejected inputs would each log why.
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
#endif
}

} // namespace plumora::testing

#ifdef PLUMORA_LIBFUZZER
#define PLUMORA_FUZZ_TARGET(name)                                                                            \
    static int plumoraFuzz##name(const std::uint8_t* data, std::size_t size);                                \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)                        \
    {                                                                                                        \
        return plumoraFuzz##name(data, size);                                                                \
    }                                                                                                        \
    static int plumoraFuzz##name(const std::uint8_t* data, std::size_t size)
#else
#define PLUMORA_FUZZ_TARGET(name)                                                                            \
    static int plumoraFuzz##name(const std::uint8_t* data, std::size_t size);                                \
    [[maybe_unused]] static const bool plumoraFuzzRegistered##name =                                         \
        ::plumora::testing::registerFuzzEntry(#name, plumoraFuzz##name);                                     \
    static int plumoraFuzz##name(const std::uint8_t* data, std::size_t size)
#endif
