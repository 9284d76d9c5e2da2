#pragma once

// What the end-to-end tests read of the real executable's screen under Xvfb.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QString>

namespace e2e {

// The build tree: the test executables live in <build>/tests.
inline QString dossierBuild()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/..");
}

inline QImage ecran()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// The window's rectangle on the screen: what is not the empty screen's black.
inline QRect zoneFenetre(const QImage &image)
{
    QRect zone;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixel(x, y) != qRgb(0, 0, 0))
                zone |= QRect(x, y, 1, 1);
    return zone;
}

} // namespace e2e
