#pragma once
// The io library: the `file` class (a C stream per instance, read and written like a blob), the
// stream objects stdin, stdout and stderr, and dofile, loadfile and writeclosuretofile.
// Needs the blob library (readblob makes blobs, writeblob takes them).

#include "squirrel/vm.h"

namespace squirrel::libs {

void registerIoLibrary(Vm& vm);

}  // namespace squirrel::libs
