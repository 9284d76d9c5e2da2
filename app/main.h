#pragma once

namespace toolkit {
class Engine;
}

// Start-up of the application, run once by the engine after the host registered its bridges. The
// engine gives its channel registry and its root view.
void lancerApplication(toolkit::Engine &engine);
