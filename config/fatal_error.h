#pragma once
// The end of the dialog on an error nothing else handles: a message box saying what went wrong,
// then exit code 1.

#include <string>

namespace config {

[[noreturn]] void showFatalError(const std::string& what);

// Runs `body`, turning any exception into showFatalError: GTK calls the dialog's handlers from C,
// which no exception may cross.
template <typename Body>
auto guarded(Body&& body) {
    try {
        return body();
    } catch (const std::exception& error) {
        showFatalError(error.what());
    } catch (...) {
        showFatalError("unknown error");
    }
}

}  // namespace config
