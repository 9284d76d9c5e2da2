#include "banc_assistant.h"

#include "core/couleurs_belvane.h"
#include "features/campagnes/presentation/widgets/apercus_campagne.h"

#include <QPalette>

using assistant::api;

namespace {

// The visible widget of that key inside the message step.
QWidget *dansEtape(assistant::Banc &banc, const QString &nom, const QString &cle)
{
    QWidget *etape = banc.assistant()->findChild<QWidget *>(nom);
    for (QWidget *w : etape->findChildren<QWidget *>(cle))
        if (w->isVisible())
            return w;
    return nullptr;
}

} // namespace

class TstCampagneMessage : public QObject {
    Q_OBJECT
private slots:
    void placementDesApercus_data();
    void placementDesApercus();
    void apercuSms_data();
    void apercuSms();
    void apercuEmail();
    void variableSansChampActif();
    void canalCoupeGardeSesTextes();
};

void TstCampagneMessage::placementDesApercus_data()
{
    QTest::addColumn<int>("largeur");
    QTest::addColumn<bool>("colonne");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<QString>("suivant");
    QTest::newRow("600") << 600 << false << true << "Suivant";
    QTest::newRow("900") << 900 << false << false << "Choisir les clients";
    QTest::newRow("1440") << 1440 << true << false << "Choisir les clients";
}

// The preview column beside the form from 1000 pixels of page, the compact SMS preview under the
// SMS text below 720, none in between; the buttons' wording follows.
void TstCampagneMessage::placementDesApercus()
{
    QFETCH(int, largeur);
    QFETCH(bool, colonne);
    QFETCH(bool, compact);
    QFETCH(QString, suivant);
    assistant::Banc banc;
    banc.ouvrir(QStringLiteral("/campagnes/nouvelle"), largeur);
    QTRY_COMPARE(banc.trouver(QStringLiteral("campagne_apercus_colonne")) != nullptr, colonne);
    QCOMPARE(banc.trouver(QStringLiteral("campagne_apercu_compact")) != nullptr, compact);
    QCOMPARE(banc.bouton(QStringLiteral("campagne_suivant"))->text(), suivant);
    // The save button: with its key caps from 720 on, an icon below.
    QCOMPARE(banc.trouver<QPushButton>(QStringLiteral("campagne_enregistrer")) != nullptr, largeur >= 720);
}

void TstCampagneMessage::apercuSms_data()
{
    QTest::addColumn<QString>("modele");
    QTest::addColumn<QString>("rendu");
    QTest::addColumn<QString>("cout");
    QTest::addColumn<bool>("attention");
    const QString mention = QStringLiteral("\nSTOP au 36111");
    // Braces are extension characters: two septets each.
    QTest::newRow("variables") << "{prenom} {nom} {code_promo}" << "Camille Morel {code_promo}" + mention
                               << "1 SMS par client · 42 caractères" << false;
    QTest::newRow("caractères d'extension") << "Prix 10€ [promo]" << "Prix 10€ [promo]" + mention
                                            << "1 SMS par client · 33 caractères" << false;
    QTest::newRow("emoji") << "Bonjour 😀" << "Bonjour 😀" + mention
                           << "1 SMS par client · 24 caractères · accents spéciaux ou emoji : 70 caractères par SMS"
                           << false;
    QTest::newRow("161 après la mention") << QString(147, u'a') << QString(147, u'a') + mention
                                          << "2 SMS par client · 161 caractères" << true;
    QTest::newRow("déjà un STOP") << "Répondez STOP  " << "Répondez STOP" << "1 SMS par client · 13 caractères"
                                  << false;
    QTest::newRow("vide") << "" << mention << "1 SMS par client · 14 caractères" << false;
}

// The SMS as it will leave (sample values, opt-out mention) and its cost, in the phone frame
// beside the form; the cost in the attention colour above one SMS.
void TstCampagneMessage::apercuSms()
{
    QFETCH(QString, modele);
    QFETCH(QString, rendu);
    QFETCH(QString, cout);
    QFETCH(bool, attention);
    assistant::Banc banc;
    banc.ouvrir(QStringLiteral("/campagnes/nouvelle"), 1440);
    banc.texteLong(QStringLiteral("campagne_sms_texte"))->setPlainText(modele);
    const QString colonne = QStringLiteral("campagne_apercus_colonne");
    auto *texte = qobject_cast<QLabel *>(dansEtape(banc, colonne, QStringLiteral("campagne_apercu_sms")));
    auto *ligne = qobject_cast<QLabel *>(dansEtape(banc, colonne, QStringLiteral("campagne_cout_sms")));
    QVERIFY(texte && ligne);
    QCOMPARE(texte->text(), rendu);
    QCOMPARE(ligne->text(), cout);
    QCOMPARE(ligne->palette().color(QPalette::WindowText) == CouleursBelvane::clair().ambre, attention);
    // The phone's sender: the institute's initial.
    QCOMPARE(banc.assistant()->findChild<TelephoneSms *>()->initiale(), QStringLiteral("I"));
}

// The subject and body filled with the sample values, or their placeholders when blank.
void TstCampagneMessage::apercuEmail()
{
    assistant::Banc banc;
    banc.ouvrir(QStringLiteral("/campagnes/nouvelle"), 1440);
    const QString colonne = QStringLiteral("campagne_apercus_colonne");
    const auto texte = [&](const char *cle) {
        auto *l = qobject_cast<QLabel *>(dansEtape(banc, colonne, QLatin1String(cle)));
        return l ? l->text() : QString();
    };
    QCOMPARE(texte("campagne_apercu_email_sujet"), QStringLiteral("(Objet)"));
    QCOMPARE(texte("campagne_apercu_email_texte"), QStringLiteral("Le texte de votre email s’affichera ici."));
    banc.saisir(QStringLiteral("campagne_sujet"), QStringLiteral("Pour {prenom}"));
    banc.texteLong(QStringLiteral("campagne_email_texte"))->setPlainText(QStringLiteral("Bienvenue chez {institut}"));
    QCOMPARE(texte("campagne_apercu_email_sujet"), QStringLiteral("Pour Camille"));
    QCOMPARE(texte("campagne_apercu_email_texte"), QStringLiteral("Bienvenue chez Institut Les Tilleuls"));
}

// E-mail off and no field focused: the chip's variable goes to the SMS text, at its end.
void TstCampagneMessage::variableSansChampActif()
{
    assistant::Banc banc({.email = false, .sms = true});
    banc.ouvrir();
    banc.texteLong(QStringLiteral("campagne_sms_texte"))->setPlainText(QStringLiteral("Bonjour "));
    banc.champ(QStringLiteral("campagne_nom"))->setFocus();
    banc.cliquer(QStringLiteral("campagne_variable_prenom"));
    QCOMPARE(banc.texteLong(QStringLiteral("campagne_sms_texte"))->toPlainText(), QStringLiteral("Bonjour {prenom}"));
    QVERIFY(banc.trouver(QStringLiteral("campagne_email_texte")) == nullptr);
}

// A channel turned off hides its fields, keeps its texts, and they are still saved.
void TstCampagneMessage::canalCoupeGardeSesTextes()
{
    assistant::Banc banc;
    banc.serveur.repondre("POST", api + QStringLiteral("/campagnes"), 201,
        assistant::donnees(assistant::campagne(8, QStringLiteral("Soldes"))));
    banc.ouvrir();
    banc.saisir(QStringLiteral("campagne_nom"), QStringLiteral("Soldes"));
    banc.saisir(QStringLiteral("campagne_sujet"), QStringLiteral("Les soldes"));
    banc.cliquer(QStringLiteral("campagne_canal_email"));
    QVERIFY(!banc.trouver(QStringLiteral("campagne_sujet")));
    banc.cliquer(QStringLiteral("campagne_enregistrer"));
    QTRY_COMPARE(banc.nombre("POST", QStringLiteral("/campagnes")), 1);
    const boost::json::object corps = banc.dernierCorps("POST", QStringLiteral("/campagnes"));
    QVERIFY(!corps.at("email").as_bool());
    QCOMPARE(QString::fromStdString(std::string(corps.at("sujet").as_string())), QStringLiteral("Les soldes"));
    // Set up, the channel can be chosen again.
    banc.cliquer(QStringLiteral("campagne_canal_email"));
    QCOMPARE(banc.champ(QStringLiteral("campagne_sujet"))->text(), QStringLiteral("Les soldes"));
}

QTEST_MAIN(TstCampagneMessage)
#include "tst_campagne_message.moc"
