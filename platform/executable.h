#pragma once
// Where the running program lives: with no game folder named, the game is the folder beside it.

#include <string>

namespace platform {

// The folder of the running executable, with no trailing slash; empty when it cannot be found.
std::string executableFolder();

}  // namespace platform
