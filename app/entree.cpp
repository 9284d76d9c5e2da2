// The entry that the engine resolves by name in this library.

#include "main.h"

#include "toolkit/engine/engine.h"

#include <cstdio>
#include <exception>
#include <type_traits>

extern "C" Q_DECL_EXPORT int belvane_app_main(toolkit::Engine *engine)
{
    static_assert(std::is_same_v<decltype(&belvane_app_main), toolkit::AppEntry>);
    if (!engine)
        return 1;
    // Nothing may unwind through the C entry into the host.
    try {
        lancerApplication(*engine);
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Échec du lancement de l'application : %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Échec du lancement de l'application.\n");
    }
    return 1;
}
