// Runs every file of a seed folder through one fuzz target's entry, so each corpus stays a
// regression test on every machine, with or without libFuzzer:
//     plumora_fuzz_replay <target> <seed folder>
#include "FuzzReplay/FuzzTarget.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace plumora::testing {

namespace {
std::map<std::string, FuzzEntry>& entries()
{
    static std::map<std::string, FuzzEntry> registered;
    return registered;
}
} // namespace

bool registerFuzzEntry(const char* name, FuzzEntry entry)
{
    entries()[name] = entry;
    return true;
}

} // namespace plumora::testing

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <target> <seed folder>\n", argv[0]);
        return 2;
    }
    const auto& entries = plumora::testing::entries();
    const auto entry = entries.find(argv[1]);
    if (entry == entries.end()) {
        std::fprintf(stderr, "no fuzz target %s\n", argv[1]);
        return 2;
    }
    std::vector<std::filesystem::path> seeds;
    for (const auto& file : std::filesystem::directory_iterator(argv[2])) {
        if (file.is_regular_file())
            seeds.push_back(file.path());
    }
    std::sort(seeds.begin(), seeds.end());
    if (seeds.empty()) {
        std::fprintf(stderr, "no seeds in %s\n", argv[2]);
        return 1;
    }
    for (const auto& seed : seeds) {
        std::ifstream file(seed, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                      std::istreambuf_iterator<char>());
        std::printf("%s\n", seed.filename().c_str());
        std::fflush(stdout);
        entry->second(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%zu seeds replayed\n", seeds.size());
    return 0;
}
