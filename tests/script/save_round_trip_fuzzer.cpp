// Fuzz target: any keys and values survive a save, a load and a run of the load text. The input is
// read as pieces, each a length byte and then that many bytes (fewer at the input's end), taken in
// pairs as a key and its value; pieces may hold any byte, zero bytes too. The entries saved must be
// the entries the script's setData calls make again, or the target aborts.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "script/data_store.h"
#include "squirrel/squirrel.h"
#include "tests/script/set_data_native.h"

namespace {

// On tmpfs where there is one, so that each save's sync costs next to nothing.
std::string savePath() {
    const std::filesystem::path folder =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    return (folder / ("playhost-save-fuzz-" + std::to_string(getpid()) + ".dat")).string();
}

std::string_view nextPiece(std::string_view& input) {
    const size_t length = static_cast<unsigned char>(input[0]);
    const std::string_view piece = input.substr(1, length);
    input.remove_prefix(1 + piece.size());
    return piece;
}

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "save round trip: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = savePath();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    script::DataStore saved;
    while (!input.empty()) {
        const std::string_view key = nextPiece(input);
        saved.setData(key, input.empty() ? std::string_view() : nextPiece(input));
    }
    check(saved.saveData(path), "saveData failed");

    script::DataStore loaded;
    loaded.setData("stale", "entry");
    check(loaded.loadData(path), "loadData failed");
    check(loaded.entries().empty(), "loadData kept entries");
    squirrel::VirtualMachine vm;
    vm.setPrintFunction([](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); });
    testing_support::bindSetData(vm, loaded);
    // One call a saved entry and no loop: a load text that takes more steps is not a save text.
    vm.limitSteps(static_cast<int64_t>(saved.entries().size()) + 1);
    check(vm.runBuffer(loaded.loadText(), "save.nut"), "the load text did not run");
    check(loaded.entries() == saved.entries(), "the entries that came back differ from those saved");
    std::remove(path.c_str());
    return 0;
}
