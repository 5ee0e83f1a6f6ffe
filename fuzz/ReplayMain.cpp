// Replays a fuzz corpus through a fuzz entry point: every regular file below the given
// folders (or the given files) is read and passed whole, once. Used where libFuzzer is absent.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
int replayFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    int files = 0;
    int failures = 0;
    for (int n = 1; n < argc; ++n) {
        const std::filesystem::path arg(argv[n]);
        if (std::filesystem::is_directory(arg)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(arg)) {
                if (entry.is_regular_file()) {
                    failures += replayFile(entry.path());
                    ++files;
                }
            }
        } else {
            failures += replayFile(arg);
            ++files;
        }
    }
    // An empty corpus always runs the entry point once with no data.
    if (files == 0) {
        LLVMFuzzerTestOneInput(nullptr, 0);
    }
    std::printf("replayed %d input(s)\n", files);
    return failures == 0 ? 0 : 1;
}
