// sq: the command-line interpreter. `sq FILE [ARGS]` runs FILE (source or bytecode) with the base,
// blob, io, system, math and string libraries and the standard error handlers; everything
// printed, every error report and the final "Error [...]" line go to standard output.
// `sq -d FILE` prints the functions FILE compiles to instead of running it.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "squirrel/disassembler.h"
#include "squirrel/libs/aux_library.h"
#include "squirrel/libs/standard_libraries.h"
#include "squirrel/machine_access.h"
#include "squirrel/script_file.h"
#include "squirrel/squirrel.h"

namespace {

int disassembleFile(const char* path) {
    squirrel::VirtualMachine machine;
    squirrel::libs::setErrorHandlers(machine);
    squirrel::Value closure;
    std::string error;
    if (!squirrel::loadScriptFile(squirrel::vmOf(machine), path, false, closure, error)) {
        std::printf("Error [%s]\n", error.c_str());
        return 1;
    }
    const auto* proto = static_cast<squirrel::ClosureObject*>(closure.o)->proto;
    std::fputs(squirrel::disassemble(*proto).c_str(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || (std::string(argv[1]) == "-d" && argc != 3)) {
        std::fputs("usage: sq FILE [ARGS]\n       sq -d FILE\n", stderr);
        return 1;
    }
    if (std::string(argv[1]) == "-d") return disassembleFile(argv[2]);
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::printf("Error [cannot open %s]\n", argv[1]);
        return 1;
    }
    in.close();

    squirrel::VirtualMachine machine;
    machine.setPrintFunction([](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); });
    squirrel::libs::registerInterpreterLibraries(machine);
    squirrel::libs::setErrorHandlers(machine);
    machine.setGlobal("ARGS", std::vector<std::string>(argv + 2, argv + argc));
    squirrel::LoadedScript script = machine.loadScriptFile(argv[1]);
    if (!script || !machine.run(script)) std::printf("Error [%s]\n", machine.lastError().c_str());
    std::fflush(stdout);
    return 0;
}
