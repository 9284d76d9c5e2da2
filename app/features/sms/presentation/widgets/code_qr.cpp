/*
 * Encodes the text once, in the constructor, into a small image that paintEvent scales up on every
 * repaint. Text that can't be encoded leaves that image null, and only the white square is drawn.
 */
#include "features/sms/presentation/widgets/code_qr.h"

#include <QPainter>

#include <qrencode.h>

#include <memory>

namespace {

constexpr int kCode = 180; // the code with its quiet zone
constexpr int kZoneCalme = 10;
constexpr int kCadre = 8;

QImage encoder(const QString &texte)
{
    const QByteArray donnees = texte.toUtf8();
    // Version 0 lets the library pick the smallest symbol that fits; the result must be released
    // through QRcode_free.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(donnees.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    if (!code)
        return {};
    const int cote = code->width;
    QImage image(cote, cote, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // Only the low bit of a module's byte tells black from white. It serves directly as the colour
    // index, where 1 is black.
    for (int y = 0; y < cote; ++y)
        for (int x = 0; x < cote; ++x)
            image.setPixel(x, y, code->data[y * cote + x] & 1);
    return image;
}

} // namespace

CodeQr::CodeQr(const QString &texte, QWidget *parent)
    : QWidget(parent)
    , m_texte(texte)
    , m_modules(encoder(texte))
{
    setFixedSize(sizeHint());
    setAccessibleName(QStringLiteral("QR code du lien de téléchargement"));
}

QSize CodeQr::sizeHint() const
{
    return {kCode + 2 * kCadre, kCode + 2 * kCadre};
}

void CodeQr::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()), 8, 8);
    if (m_modules.isNull())
        return;
    // Each module scaled whole, without smoothing, so that edges stay sharp.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // 8 + 10 leaves 18 px on each side, so the modules fill 160 of the 196 px.
    const int marge = kCadre + kZoneCalme;
    p.drawImage(QRect(marge, marge, kCode - 2 * kZoneCalme, kCode - 2 * kZoneCalme), m_modules);
}
