// Linked into every libFuzzer program. libFuzzer keeps inputs to 4 KB unless told otherwise, far
// below where nesting and length faults begin (a few hundred kilobytes of brackets overflowed a
// stack once): without a -max_len of its own a run may grow inputs to 256 KB.

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    for (int index = 1; index < *argc; ++index) {
        if (std::strncmp((*argv)[index], "-max_len=", 9) == 0)
            return 0;
    }
    static char maxLength[] = "-max_len=262144";
    // Kept for the whole run: libFuzzer reads its flags from here after this returns.
    static std::vector<char*> arguments;
    arguments.assign(*argv, *argv + *argc);
    // Flags go before the corpus folders, so it is put right after the program's name.
    arguments.insert(arguments.begin() + 1, maxLength);
    arguments.push_back(nullptr);
    *argc += 1;
    *argv = arguments.data();
    return 0;
}
