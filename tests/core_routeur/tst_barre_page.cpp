// The bar of a page: a title too long for its width is cut with an ellipsis and never widens the
// window; the whole title stays its text and shows as its tooltip.

#include "support/banc_application.h"

#include "core/navigation/barre_page.h"
#include "core/theme.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

class TstBarrePage : public QObject {
    Q_OBJECT
private slots:
    void titreTropLongCoupe();
};

void TstBarrePage::titreTropLongCoupe()
{
    banc::Banc banc;
    Theme theme(Luminosite::claire);
    QWidget fenetre;
    theme.installer(&fenetre);
    auto *disposition = new QVBoxLayout(&fenetre);
    const QString titre = QStringLiteral("Nouveau rituel éclat, une parenthèse de douceur pour les fêtes de "
                                         "fin d'année et la nouvelle saison");
    auto *barre = new BarrePage(*banc.conteneur, titre, QStringLiteral("/campagnes"), &fenetre);
    disposition->addWidget(barre);
    disposition->addStretch();
    fenetre.resize(600, 400);
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));

    QCOMPARE(fenetre.width(), 600);
    auto *libelle = barre->findChild<QLabel *>(QStringLiteral("barre_page_titre"));
    QVERIFY(libelle);
    QCOMPARE(libelle->text(), titre);
    QVERIFY(libelle->width() < libelle->fontMetrics().horizontalAdvance(titre));
    QCOMPARE(libelle->toolTip(), titre);

    barre->setTitre(QStringLiteral("Campagnes"));
    QCOMPARE(libelle->text(), QStringLiteral("Campagnes"));
    QCOMPARE(libelle->toolTip(), QString());
}

QTEST_MAIN(TstBarrePage)
#include "tst_barre_page.moc"
