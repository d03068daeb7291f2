#pragma once
// Loading a script file the way loadfile() and dofile() do: a bytecode file made by
// writeclosuretofile(), or source text in any encoding source_encoding.h reads, compiled under the
// path as its source name.

#include <string>
#include <string_view>

#include "squirrel/vm.h"

namespace squirrel {

// The file's top-level function as a closure, the file opened through the machine's file opener. On
// failure returns false with `error` set to the message scripts see: "cannot open the file" (also for
// a file that cannot be read, such as a folder), the compiler's message (also handed to the compiler error handler when
// `raiseCompileError`), or "invalid bytecode file".
bool loadScriptFile(Vm& vm, std::string_view path, bool raiseCompileError, Value& closure, std::string& error);
// The same for a file's bytes already in memory, `path` naming them.
bool loadScript(Vm& vm, std::string_view bytes, std::string_view path, bool raiseCompileError, Value& closure,
                std::string& error);

}  // namespace squirrel
