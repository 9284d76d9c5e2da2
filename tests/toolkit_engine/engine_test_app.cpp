// An application for the engine's tests: BELVANE_ENGINE_TEST_MODE says how its entry behaves.

#include "toolkit/engine/engine.h"

#include <QLabel>

extern "C" Q_DECL_EXPORT int belvane_app_main(toolkit::Engine *engine)
{
    const QString mode = qEnvironmentVariable("BELVANE_ENGINE_TEST_MODE");
    if (mode == QLatin1String("fail"))
        return 1;
    if (mode == QLatin1String("defer"))
        engine->deferFirstFrame();
    engine->setContent(new QLabel(QStringLiteral("première page")));
    return 0;
}
