// The review sheet: renders every building block, control and feedback helper in the light and the
// dark theme to PNG files under the build tree (build/review_sheet), for a person to look at.
//
//   belvane_review_sheet [--polices DIR] [--sortie DIR] [--echelle 2] [--seules REGEX]
//
// --seules renders only the sheets whose name matches the expression.
//
// --polices loads the font files of a folder first (when the bundled ones are not in the
// resources yet).
//
// index.html in the output folder shows the images written, and links the captures of the
// application's walk (tests/e2e_parcours) when that test has run in this build tree.

#include "planches.h"

#include "core/animation.h"
#include "core/theme.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPixmap>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

QString argument(const QStringList &args, const QString &nom, const QString &defaut = {})
{
    const qsizetype i = args.indexOf(nom);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : defaut;
}

void attendre(int ms)
{
    QEventLoop boucle;
    QTimer::singleShot(ms, &boucle, &QEventLoop::quit);
    boucle.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QStringList brut;
    for (int i = 0; i < argc; ++i)
        brut.append(QString::fromLocal8Bit(argv[i]));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The institute's zone, whatever the machine's: the sheets of the nights the clocks change are
    // drawn on those nights.
    qputenv("TZ", "Europe/Paris");
    qputenv("QT_SCALE_FACTOR", argument(brut, QStringLiteral("--echelle"), QStringLiteral("2")).toLatin1());
    QApplication app(argc, argv);
    Animation::setDesactivees(true);
    // A caret that blinks would make two runs draw the same page apart.
    QApplication::setCursorFlashTime(0);

    const QString polices = argument(brut, QStringLiteral("--polices"));
    if (!polices.isEmpty())
        for (const QFileInfo &f :
            QDir(polices).entryInfoList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}))
            QFontDatabase::addApplicationFont(f.absoluteFilePath());

    const QString sortie = argument(brut, QStringLiteral("--sortie"), QStringLiteral(BELVANE_REVIEW_DIR));
    QDir().mkpath(sortie);

    Theme clair(Luminosite::claire);
    clair.installerApplication();
    Theme sombre(Luminosite::sombre);

    int ecrites = 0;
    QStringList images;
    const QRegularExpression seules(argument(brut, QStringLiteral("--seules")));
    for (const Planche &planche : planches()) {
        if (!seules.match(planche.nom).hasMatch())
            continue;
        for (Theme *theme : {&clair, &sombre}) {
            QWidget *page = planche.construire(*theme);
            theme->installer(page);
            page->show();
            attendre(30);
            page->adjustSize();
            attendre(30);
            const QString fichier
                = QStringLiteral("%1/%2-%3.png")
                      .arg(sortie, planche.nom,
                          theme->sombre() ? QStringLiteral("sombre") : QStringLiteral("clair"));
            // A page whose wrapped texts are still settling draws differently from one turn to
            // the next: the picture is taken once two grabs agree.
            QImage image = page->grab().toImage();
            for (int essai = 0; essai < 20; ++essai) {
                attendre(20);
                QImage encore = page->grab().toImage();
                if (encore == image)
                    break;
                image = std::move(encore);
            }
            if (image.save(fichier)) {
                ++ecrites;
                images << QFileInfo(fichier).fileName();
            }
            else
                std::fprintf(stderr, "cannot write %s\n", qPrintable(fichier));
            delete page;
            attendre(10);
        }
    }
    QFile index(sortie + QStringLiteral("/index.html"));
    if (index.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QString html = QStringLiteral("<!doctype html><meta charset=\"utf-8\"><title>Belvane</title>\n");
        const QString parcours = QStringLiteral(BELVANE_PARCOURS_DIR "/index.html");
        if (QFile::exists(parcours))
            html += QStringLiteral("<p><a href=\"%1\">Captures du parcours de l'application</a></p>\n")
                        .arg(QDir(sortie).relativeFilePath(parcours).toHtmlEscaped());
        for (const QString &image : std::as_const(images))
            html += QStringLiteral("<figure><img src=\"%1\"><figcaption>%1</figcaption></figure>\n")
                        .arg(image.toHtmlEscaped());
        index.write(html.toUtf8());
    }
    std::printf("%d images in %s\n", ecrites, qPrintable(sortie));
    return 0;
}
