/*
 * Builds Subsystems whose factories make the Empty devices; two of them capture the backend by
 * reference, so it must outlive the returned factories.
 */
#include "app/empty_subsystems.h"

namespace app {

Subsystems emptySubsystems(platform::Backend& backend) {
    return {
        [&backend] { return std::make_unique<EmptyDisplay>(backend); },
        [] { return std::make_unique<EmptySound>(); },
        [] { return std::make_unique<EmptyMusic>(); },
        [&backend] { return std::make_unique<EmptyInput>(backend.clock()); },
    };
}

}  // namespace app
