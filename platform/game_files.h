#pragma once
// Game files by the names games give them. Games were made on a case-insensitive file system
// with backslashes between folders and Shift-JIS file names; on Linux the same files may sit
// under other letter cases and under UTF-8 names. Every file the engine opens, reads, writes or
// deletes goes through this resolver.

#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

// The real path of a game path (relative to the working directory, or absolute):
// backslashes separate folders (a backslash that is the second byte of a Shift-JIS character does
// not); each component is looked up as given, then as UTF-8, then ignoring ASCII letter case.
// A component that does not exist yet keeps its UTF-8 form (its bytes when they are not Shift-JIS),
// so new files get names a Linux desktop shows.
std::string resolveGamePath(std::string_view gamePath);

// fopen of the resolved path.
FILE* openGameFile(std::string_view gamePath, const char* mode);

// Deletes a game file; true when it is gone (a missing file counts as gone).
bool removeGameFile(std::string_view gamePath);

}  // namespace platform
