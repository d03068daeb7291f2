// The data store's save and load of 1,000 entries (16-byte keys, 32-byte values, 63 KB of
// save text): building the text, saveData (temporary file, sync, rename) on tmpfs and on a disk,
// the same text written with one plain write and no sync for comparison, and loadData with a run of
// the load text in a machine whose setData fills the store.

#include <benchmark/benchmark.h>
#include <sys/vfs.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "script/data_store.h"
#include "squirrel/squirrel.h"
#include "tests/script/set_data_native.h"

namespace {

constexpr int kEntries = 1000;
constexpr long kTmpfsMagic = 0x01021994;

script::DataStore thousandEntries() {
    script::DataStore store;
    for (int i = 0; i < kEntries; ++i) {
        char key[17], value[33];
        std::snprintf(key, sizeof key, "flag_%011d", i);
        std::snprintf(value, sizeof value, "stage %04d cleared, score %06d", i % 50, i * 37);
        store.setData(key, value);
    }
    return store;
}

enum class Place { kTmpfs, kDisk };

// tmpfs is /dev/shm; the disk is the temporary folder (here a disk file system: the label says).
std::string savePath(benchmark::State& state, Place place) {
    const std::filesystem::path folder =
        place == Place::kTmpfs ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    struct statfs info;
    const bool tmpfs = statfs(folder.c_str(), &info) == 0 && info.f_type == kTmpfsMagic;
    state.SetLabel(tmpfs ? "tmpfs" : "not tmpfs");
    return (folder / "playhost-bench-save.dat").string();
}

void saveText(benchmark::State& state) {
    const script::DataStore store = thousandEntries();
    for (auto _ : state) benchmark::DoNotOptimize(store.saveText());
}
BENCHMARK(saveText)->Unit(benchmark::kMicrosecond);

void saveData(benchmark::State& state, Place place) {
    const script::DataStore store = thousandEntries();
    const std::string path = savePath(state, place);
    for (auto _ : state) {
        if (!store.saveData(path)) state.SkipWithError("saveData failed");
    }
    std::remove(path.c_str());
}
BENCHMARK_CAPTURE(saveData, tmpfs, Place::kTmpfs)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(saveData, disk, Place::kDisk)->Unit(benchmark::kMicrosecond);

// The cost without the temporary file and the syncs: the text written over the file in place with
// one write, which a cut-off save would leave half written.
void plainWrite(benchmark::State& state, Place place) {
    const script::DataStore store = thousandEntries();
    const std::string path = savePath(state, place);
    for (auto _ : state) {
        const std::string text = store.saveText();
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size()) state.SkipWithError("write failed");
        if (file) std::fclose(file);
    }
    std::remove(path.c_str());
}
BENCHMARK_CAPTURE(plainWrite, tmpfs, Place::kTmpfs)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(plainWrite, disk, Place::kDisk)->Unit(benchmark::kMicrosecond);

void loadData(benchmark::State& state) {
    const std::string path = savePath(state, Place::kTmpfs);
    if (!thousandEntries().saveData(path)) return state.SkipWithError("saveData failed");
    script::DataStore store;
    for (auto _ : state) {
        if (!store.loadData(path)) state.SkipWithError("loadData failed");
    }
    std::remove(path.c_str());
}
BENCHMARK(loadData)->Unit(benchmark::kMicrosecond);

// What a game does to restore a save: loadData, then the load text compiled and run in the scene's
// machine, one setData call per entry.
void loadDataAndRun(benchmark::State& state) {
    const std::string path = savePath(state, Place::kTmpfs);
    if (!thousandEntries().saveData(path)) return state.SkipWithError("saveData failed");
    script::DataStore store;
    squirrel::VirtualMachine vm;
    testing_support::bindSetData(vm, store);
    for (auto _ : state) {
        if (!store.loadData(path) || !vm.runBuffer(store.loadText(), "save.nut")) state.SkipWithError("load failed");
    }
    if (store.entries().size() != kEntries) state.SkipWithError("entries lost");
    std::remove(path.c_str());
}
BENCHMARK(loadDataAndRun)->Unit(benchmark::kMicrosecond);

}  // namespace
