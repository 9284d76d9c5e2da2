#pragma once

#include <QImage>
#include <QStringList>

// The texts of the QR codes found in the image.
QStringList decoderQr(const QImage &image);
