/*
 * Finds the QR codes in an image with zbar and returns their contents. The image is turned to
 * grey, copied into one block of pixels and scanned, then the symbols found are read one by one;
 * when there is none, the list is empty.
 */
#include "decodeur_qr.h"

#include <zbar.h>

#include <memory>

// The C interface is declared inside this namespace when compiled as C++.
using namespace zbar;

QStringList decoderQr(const QImage &image)
{
    const QImage gris = image.convertToFormat(QImage::Format_Grayscale8);
    // One byte per pixel, the lines one after the other, as the decoder reads them.
    QByteArray pixels;
    pixels.reserve(qsizetype(gris.width()) * gris.height());
    // QImage pads its lines to a multiple of four bytes: a width of 101 takes 104. Copying just
    // the width keeps the padding out, which would otherwise shift each line.
    for (int y = 0; y < gris.height(); ++y)
        pixels.append(reinterpret_cast<const char *>(gris.constScanLine(y)), gris.width());

    const std::unique_ptr<zbar_image_scanner_t, decltype(&zbar_image_scanner_destroy)> lecteur(
        zbar_image_scanner_create(), &zbar_image_scanner_destroy);
    // ZBAR_NONE addresses the whole set of code types: they are switched off together, then QR
    // alone is switched on.
    zbar_image_scanner_set_config(lecteur.get(), ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(lecteur.get(), ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    const std::unique_ptr<zbar_image_t, decltype(&zbar_image_destroy)> zimage(
        zbar_image_create(), &zbar_image_destroy);
    zbar_image_set_format(zimage.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(zimage.get(), unsigned(gris.width()), unsigned(gris.height()));
    // With no cleanup handler zbar does not free the pixels. They stay ours and must outlive the
    // image, hence their earlier declaration.
    zbar_image_set_data(zimage.get(), pixels.constData(), unsigned(pixels.size()), nullptr);
    zbar_scan_image(lecteur.get(), zimage.get());
    QStringList textes;
    for (const zbar_symbol_t *s = zbar_image_first_symbol(zimage.get()); s; s = zbar_symbol_next(s))
        textes.append(QString::fromUtf8(zbar_symbol_get_data(s), int(zbar_symbol_get_data_length(s))));
    return textes;
}
