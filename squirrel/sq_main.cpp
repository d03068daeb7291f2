// sq: the command-line interpreter. `sq FILE [ARGS]` runs FILE (source or bytecode) with the base,
// blob, io, system, math and string libraries and the standard error handlers; everything
// printed, every error report and the final "Error [...]" line go to standard output.

#include <cstdio>
#include <fstream>

#include "squirrel/libs/aux_library.h"
#include "squirrel/libs/standard_libraries.h"
#include "squirrel/squirrel.h"
#include "squirrel/vm.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: sq FILE [ARGS]\n", stderr);
        return 1;
    }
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
    {
        squirrel::Vm& vm = machine.vm();
        squirrel::ArrayObject* args = squirrel::newArray();
        squirrel::Value argsValue(static_cast<squirrel::Object*>(args));
        for (int k = 2; k < argc; ++k) args->items.push_back(squirrel::makeString(argv[k]));
        static_cast<squirrel::TableObject*>(vm.rootTable.o)->set(squirrel::makeString("ARGS"), argsValue);
    }
    std::string name = argv[1];
    if (!squirrel::libs::runScriptFile(machine, name)) std::printf("Error [%s]\n", machine.lastError().c_str());
    std::fflush(stdout);
    return 0;
}
