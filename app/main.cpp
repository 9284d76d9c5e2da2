// Provisional start-up: a placeholder page whose colours follow the stored theme mode.

#include "main.h"

#include "core/plateforme/canal_preferences.h"

#include "toolkit/engine/engine.h"

#include <QLabel>
#include <QPointer>

namespace {

void colorer(QWidget *page, bool sombre)
{
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, sombre ? QColor(0x1c, 0x1b, 0x1f) : QColor(0xfa, 0xf8, 0xf5));
    palette.setColor(QPalette::WindowText, sombre ? QColor(0xe6, 0xe1, 0xe5) : QColor(0x1c, 0x1b, 0x1f));
    page->setPalette(palette);
}

QCoro::Task<> appliquerModeTheme(CanalPreferences *preferences, QPointer<QWidget> page)
{
    std::optional<QString> mode;
    try {
        mode = co_await preferences->lire(QStringLiteral("mode_theme"));
    } catch (...) {
        // The page keeps the default mode when the store cannot be read.
    }
    delete preferences;
    if (page && mode)
        colorer(page, *mode == QLatin1String("dark"));
}

} // namespace

void lancerApplication(toolkit::Engine &engine)
{
    auto *page = new QLabel(QStringLiteral("Belvane"));
    page->setObjectName(QStringLiteral("page_provisoire"));
    page->setAlignment(Qt::AlignCenter);
    page->setAutoFillBackground(true);
    colorer(page, false);
    engine.setContent(page);
    appliquerModeTheme(new CanalPreferences(engine.channels()), page);
}
