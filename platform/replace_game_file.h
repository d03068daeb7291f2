#pragma once
// Writing a game file so that a failure on the way never loses the file it replaces: the bytes go
// to a temporary file beside it, are flushed to the disk, and only then renamed over the old file.
// A full disk, a size limit or a crash while writing leaves the old file as it was.

#include <string_view>
#include <system_error>

namespace platform {

// Replaces the game file `gamePath` (found through the game-file resolver) with `bytes`, creating
// it when missing. False when the temporary file cannot be made, written, synced or closed, or the
// rename fails: the old file is then untouched, no temporary file is left behind, and `error` (when
// given) says why.
bool replaceGameFile(std::string_view gamePath, std::string_view bytes, std::error_code* error = nullptr);

}  // namespace platform
