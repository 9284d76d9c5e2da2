// Renders the brand monogram to a PNG: belvane_monogramme <file> [side in pixels, 512 by default].

#include "core/widgets/monogramme.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: belvane_monogramme <file.png> [side]\n");
        return 2;
    }
    // Text that is not a number makes toInt return 0, which the range check below refuses just
    // like a side of 15.
    const int cote = args.size() > 2 ? args.at(2).toInt() : 512;
    if (cote < 16 || cote > 4096) {
        std::fprintf(stderr, "side must be between 16 and 4096\n");
        return 2;
    }
    QImage image(cote, cote, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    Monogramme::dessiner(p, QRectF(0, 0, cote, cote));
    // The painter is ended before the save, so the drawing is finished and the image no longer in
    // use by it.
    p.end();
    return image.save(args.at(1), "PNG") ? 0 : 1;
}
