// Feeds a fuzz target's entry point every input it is given, with the project's own compiler and no
// fuzzing engine, so that the suite meets again each input the corpus and the fuzzer's findings hold.
//   replay_<target> CORPUS [FINDINGS PREFIX]
// CORPUS is a folder that must hold inputs; FINDINGS, when it exists, adds its files whose names
// begin with PREFIX (the fuzzer keeps the findings of every target in one folder). A crash, a hang
// or, in the sanitizer build, a sanitizer report fails the run; the name of each input is printed
// before it runs, so that the last name printed is the input that broke it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputsIn(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> inputs;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().filename().string().starts_with(prefix))
            inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

void replay(const fs::path& input) {
    std::printf("%s\n", input.string().c_str());
    std::fflush(stdout);
    std::ifstream file(input, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s CORPUS [FINDINGS PREFIX]\n", argv[0]);
        return 2;
    }
    const std::vector<fs::path> corpus = inputsIn(argv[1], "");
    if (corpus.empty()) {
        std::fprintf(stderr, "%s: no inputs in %s\n", argv[0], argv[1]);
        return 1;
    }
    const std::vector<fs::path> findings = argc == 4 ? inputsIn(argv[2], argv[3]) : std::vector<fs::path>{};
    // A target may keep the arguments for the life of the process, as an application object does.
    static int targetArgc = argc;
    static char** targetArgv = argv;
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&targetArgc, &targetArgv);
    for (const fs::path& input : corpus)
        replay(input);
    for (const fs::path& input : findings)
        replay(input);
    std::printf("%zu inputs of the corpus and %zu findings replayed\n", corpus.size(), findings.size());
    return 0;
}
