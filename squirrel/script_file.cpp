// The whole file is read at once; the magic at its start tells bytecode from source.

#include "squirrel/script_file.h"

#include <cstdio>

#include "squirrel/bytecode_reader.h"
#include "squirrel/compiler.h"
#include "squirrel/source_encoding.h"

namespace squirrel {

namespace {

// A closure of a loaded function: free variables and parameter defaults start as null, since
// nothing of the writer's closure travels in the file.
Value closureOf(const Value& proto) {
    auto* p = static_cast<FuncProto*>(proto.o);
    ClosureObject* closure = newClosure(p);
    Value result(static_cast<Object*>(closure));
    closure->outers.resize(p->nOuters);
    closure->defaults.resize(p->nDefaults);
    return result;
}

// The whole file; false when it cannot be opened or read to its end (a folder opens but cannot be read).
bool readWholeFile(Vm& vm, std::string_view path, std::string& bytes) {
    std::FILE* file = vm.openFile(path, "rb");
    if (!file) return false;
    char chunk[1 << 16];
    size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, count);
    const bool complete = !std::ferror(file);
    std::fclose(file);
    return complete;
}

}  // namespace

bool loadScriptFile(Vm& vm, std::string_view path, bool raiseCompileError, Value& closure, std::string& error) {
    std::string bytes;
    if (!readWholeFile(vm, path, bytes)) {
        error = "cannot open the file";
        return false;
    }
    return loadScript(vm, bytes, path, raiseCompileError, closure, error);
}

bool loadScript(Vm& vm, std::string_view bytes, std::string_view path, bool raiseCompileError, Value& closure,
                std::string& error) {
    Value proto;
    if (isBytecode(bytes)) {
        if (!readBytecode(bytes, proto)) {
            error = "invalid bytecode file";
            return false;
        }
    } else {
        CompileError compileError;
        if (!compileChunk(vm, decodeSourceText(bytes), path, proto, compileError)) {
            if (raiseCompileError)
                reportCompileError(vm, path, compileError.line, compileError.column, compileError.message);
            error = compileError.message;
            return false;
        }
    }
    closure = closureOf(proto);
    return true;
}

}  // namespace squirrel
