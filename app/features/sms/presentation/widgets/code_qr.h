#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

// A QR code of a text to scan from a phone: black modules on white with a quiet zone of 10 px, in
// a white frame of 8 px, the whole 196 px square. It stays black on white in the dark theme, as
// readers expect.
class CodeQr : public QWidget {
    Q_OBJECT
public:
    explicit CodeQr(const QString &texte, QWidget *parent = nullptr);

    const QString &texte() const { return m_texte; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_texte;
    // One pixel per module; null when the text cannot be encoded.
    QImage m_modules;
};
