/*
 * Builds two read-only cards of a client's record: the contact details with the marketing
 * consents, and one package with its remaining sessions. The functions are stateless: they read
 * the values passed in and return a new widget without a parent, which the caller has to place in
 * a layout or give a parent. Later changes to the client or the package do not reach a card
 * already built. ligneContact and accord make the rows that coordonnees assembles.
 */
#include "features/clients/presentation/widgets/sections_client.h"

#include "core/formatage.h"
#include "core/glyphes.h"
#include "core/typographie.h"
#include "core/ui/carte.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/libelle.h"
#include "core/widgets/carte_section.h"
#include "core/widgets/pastille.h"
#include "core/widgets/progression_seances.h"
#include "features/clients/domain/textes_clients.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The row has no parent until the caller's layout adopts it. cle becomes the object name of the
// value, not of the row, and the value can be selected for copying.
QWidget *ligneContact(char32_t glyphe, const QString &texte, const QString &cle)
{
    auto *ligne = new QWidget;
    auto *rangee = new QHBoxLayout(ligne);
    rangee->setContentsMargins(0, 4, 0, 4);
    rangee->setSpacing(12);
    rangee->addWidget(new IconeGlyphe(glyphe, 20, &CouleursBelvane::texteDoux, ligne), 0, Qt::AlignVCenter);
    auto *valeur = new Libelle(texte, StyleTexte::bodyLarge, nullptr, ligne);
    valeur->setObjectName(cle);
    valeur->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    valeur->setWordWrap(true);
    rangee->addWidget(valeur, 1);
    return ligne;
}

// Says yes or no with a word and an icon as well as a colour. The row is named cle and its badge
// cle plus "_valeur", for example "client_accord_sms_valeur".
QWidget *accord(const QString &cle, const QString &libelle, bool donne)
{
    auto *ligne = new QWidget;
    ligne->setObjectName(cle);
    auto *rangee = new QHBoxLayout(ligne);
    rangee->setContentsMargins(0, 4, 0, 4);
    rangee->setSpacing(12);
    rangee->addWidget(new Libelle(libelle, StyleTexte::bodyMedium, nullptr, ligne), 1);
    auto *pastille = donne ? new Pastille(QStringLiteral("Oui"), TonPastille::succes, glyphes::coche, false, ligne)
                           : new Pastille(QStringLiteral("Non"), TonPastille::neutre, glyphes::interdit, false, ligne);
    pastille->setObjectName(cle + QStringLiteral("_valeur"));
    rangee->addWidget(pastille, 0, Qt::AlignVCenter);
    return ligne;
}

} // namespace

namespace sections_client {

QWidget *coordonnees(const Client &client)
{
    auto *contenu = new QWidget;
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    // A missing value and an empty string are treated alike. These tests also protect the
    // dereferences below, and when both fail a single sentence replaces the two rows.
    const bool telephone = client.telephone && !client.telephone->isEmpty();
    const bool email = client.email && !client.email->isEmpty();
    if (telephone)
        colonne->addWidget(
            ligneContact(glyphes::telephone, formaterTelephone(*client.telephone), QStringLiteral("client_telephone_texte")));
    if (email)
        colonne->addWidget(ligneContact(glyphes::enveloppe, *client.email, QStringLiteral("client_email_texte")));
    if (!telephone && !email) {
        auto *aucune = new Libelle(QStringLiteral("Aucune coordonnée renseignée"), StyleTexte::bodyLarge,
            &CouleursBelvane::texteDoux, contenu);
        aucune->setObjectName(QStringLiteral("client_sans_coordonnees"));
        colonne->addWidget(aucune);
    }
    colonne->addSpacing(8);
    auto *trait = new QFrame(contenu);
    trait->setFrameShape(QFrame::HLine);
    trait->setFixedHeight(1);
    colonne->addWidget(trait);
    colonne->addSpacing(8);
    colonne->addWidget(accord(QStringLiteral("client_accord_email"), QStringLiteral("Offres par email"),
        client.consentementEmail));
    // A STOP overrides the recorded consent: with consentementSms true and smsOptOutAt set, the
    // row says "Non" and the line below gives the date of the STOP.
    colonne->addWidget(accord(QStringLiteral("client_accord_sms"), QStringLiteral("Offres par SMS"),
        client.consentementSms && !client.smsOptOutAt));
    if (client.smsOptOutAt) {
        auto *stop = new Libelle(QStringLiteral("STOP reçu par SMS le ") + formaterDate(*client.smsOptOutAt),
            StyleTexte::bodySmall, &CouleursBelvane::erreur, contenu);
        stop->setStyleTexte(StyleTexte::bodySmall, typographie::definition(StyleTexte::bodySmall).taille, 600);
        stop->setObjectName(QStringLiteral("client_stop_sms"));
        stop->setWordWrap(true);
        colonne->addSpacing(4);
        colonne->addWidget(stop);
    }
    auto *carte = new CarteSection(QStringLiteral("Informations"), contenu);
    carte->setObjectName(QStringLiteral("client_informations"));
    return carte;
}

// The day is passed in instead of being read from the clock, so the expiry text depends on the
// arguments alone.
QWidget *carteForfait(const ForfaitClient &forfait, const QDate &aujourdhui)
{
    auto *carte = new Carte;
    carte->setObjectName(QStringLiteral("client_forfait_%1").arg(forfait.id));
    auto *colonne = new QVBoxLayout(carte);
    colonne->setContentsMargins(16, 6 + 16, 16, 6 + 16);
    colonne->setSpacing(0);

    auto *entete = new QHBoxLayout;
    entete->setSpacing(8);
    auto *nom = new Libelle(forfait.nom, StyleTexte::titleMedium, nullptr, carte);
    nom->setWordWrap(true);
    entete->addWidget(nom, 1);
    // The order of the tests matters. Expiry comes first, so an expired package with 3 sessions
    // left says "Expiré", not "Actif". "Épuisé" is left for a package that has not expired and has
    // exactly 0 sessions remaining. The badge is created without a parent and receives the card as
    // its parent when entete is added to colonne.
    Pastille *etat = forfait.estExpire ? new Pastille(QStringLiteral("Expiré"), TonPastille::erreur)
        : forfait.seancesRestantes != 0 ? new Pastille(QStringLiteral("Actif"), TonPastille::succes)
                                         : new Pastille(QStringLiteral("Épuisé"), TonPastille::neutre);
    etat->setObjectName(QStringLiteral("forfait_etat"));
    entete->addWidget(etat, 0, Qt::AlignTop);
    colonne->addLayout(entete);
    colonne->addSpacing(12);

    // The names of the covered services are gathered into one list, which listerPrestations turns
    // into the caption of the progress display.
    QStringList prestations;
    for (const ForfaitClient::PrestationForfait &p : forfait.prestations)
        prestations.append(p.nom);
    colonne->addWidget(new ProgressionSeances(
        listerPrestations(prestations), forfait.seancesRestantes, forfait.seancesIncluses, carte));
    colonne->addSpacing(12);

    auto *achat = new Libelle(QStringLiteral("Acheté le %1 · %2")
                                  .arg(formaterDate(forfait.acheteLe), formaterPrix(forfait.prixPaye)),
        StyleTexte::bodySmall, nullptr, carte);
    achat->setObjectName(QStringLiteral("forfait_achat"));
    colonne->addWidget(achat);
    colonne->addSpacing(4);

    // The wording and tone of this line come from expirationForfait and the given day, whereas the
    // badge above reads estExpire.
    const ExpirationForfait expiration = expirationForfait(forfait, aujourdhui);
    auto *ligne = new QHBoxLayout;
    ligne->setSpacing(4);
    auto *texte = new Libelle(expiration.texte, StyleTexte::bodySmall, nullptr, carte);
    texte->setObjectName(QStringLiteral("forfait_expiration"));
    texte->setWordWrap(true);
    // A normal tone leaves the text in its default style, without an icon. An expired one gets the
    // error colour and a crossed circle, any other tone amber and a clock. The icon joins the row
    // before the text, which places it in front.
    if (expiration.ton != ExpirationForfait::Ton::normal) {
        const bool expire = expiration.ton == ExpirationForfait::Ton::expire;
        const RoleCouleur couleur = expire ? &CouleursBelvane::erreur : &CouleursBelvane::ambre;
        auto *icone = new IconeGlyphe(expire ? glyphes::annulerCercle : glyphes::horloge, 14, couleur, carte);
        icone->setFixedSize(14, 14);
        ligne->addWidget(icone, 0, Qt::AlignVCenter);
        texte->setCouleur(couleur);
        texte->setStyleTexte(StyleTexte::bodySmall, typographie::definition(StyleTexte::bodySmall).taille, 600);
    }
    ligne->addWidget(texte, 1);
    colonne->addLayout(ligne);
    return carte;
}

} // namespace sections_client
