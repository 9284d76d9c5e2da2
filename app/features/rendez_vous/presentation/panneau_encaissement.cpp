/*
 * Shows the checkout of an appointment and runs the payment function its caller supplies. The text
 * of the field is the source of the amount: montant() parses it, and actualiser() derives the
 * error line, the button's label and whether it can be pressed. The form object runs the
 * submission and holds the busy state, which locks the panel, the field and the buttons. Once the
 * payment completes, the panel closes with the mode and amount taken at submission, and the
 * opening coroutine hands them to its caller.
 */
#include "features/rendez_vous/presentation/panneau_encaissement.h"

#include "core/animation.h"
#include "core/api/api_exception.h"
#include "core/formatage.h"
#include "core/glyphes.h"
#include "core/icones.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/accessibilite.h"
#include "core/ui/boutons.h"
#include "core/ui/formulaire.h"
#include "core/ui/libelle.h"
#include "core/widgets/afficher_panneau.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/panneau_choix.h"

#include "toolkit/async/launch.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <chrono>

namespace {

// The switch has no default, so a compiler can warn when a new payment method lacks its glyph. The
// final return covers values outside the enumeration.
char32_t glyphe(ModePaiement mode)
{
    switch (mode) {
    case ModePaiement::cb:
        return glyphes::carteBancaire;
    case ModePaiement::especes:
        return glyphes::billets;
    case ModePaiement::cheque:
        return glyphes::recu;
    case ModePaiement::virement:
        return glyphes::banque;
    case ModePaiement::carteCadeau:
        return glyphes::cadeau;
    }
    return glyphes::carteBancaire;
}

// The member's name as written in the enumeration, for the tiles' keys.
QString nomMembre(ModePaiement mode)
{
    switch (mode) {
    case ModePaiement::cb:
        return QStringLiteral("cb");
    case ModePaiement::especes:
        return QStringLiteral("especes");
    case ModePaiement::cheque:
        return QStringLiteral("cheque");
    case ModePaiement::virement:
        return QStringLiteral("virement");
    case ModePaiement::carteCadeau:
        return QStringLiteral("carteCadeau");
    }
    return {};
}

// Linear blend of the four channels, alpha included, so that a colour can fade in from
// transparent. A channel going from 0.2 to 0.6 is 0.4 at t = 0.5. Nothing clamps the result: `t`
// must stay between 0 and 1.
QColor melange(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
        float(a.greenF() + (b.greenF() - a.greenF()) * t), float(a.blueF() + (b.blueF() - a.blueF()) * t),
        float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// The amount, with "€" written inside the field at its end; the amount stays centred.
class ChampMontant : public QLineEdit {
public:
    explicit ChampMontant(const QString &texte)
        : QLineEdit(texte)
        , m_euro(
              new Libelle(QStringLiteral("€"), StyleTexte::headlineSmall, &CouleursBelvane::texteDoux, this))
    {
        m_euro->setObjectName(QStringLiteral("encaissement_montant_suffixe"));
        // A click on the sign goes through to the field, so it places the cursor as anywhere else.
        m_euro->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLineEdit::resizeEvent(event);
        const int largeur = m_euro->sizeHint().width();
        // The margins are equal on both sides to keep the amount centred although the sign is only
        // on the right. With a sign 14 wide in a field of 300, each margin is 22 and the sign runs
        // from 270 to 284.
        setTextMargins(largeur + 8, 0, largeur + 8, 0);
        m_euro->setGeometry(width() - 16 - largeur, 0, largeur, height());
    }

private:
    Libelle *m_euro;
};

} // namespace

TuileMode::TuileMode(char32_t glyphe, const QString &libelle, QWidget *parent)
    : QAbstractButton(parent)
    , m_glyphe(glyphe)
{
    setText(libelle);
    setAccessibleName(libelle);
    setCheckable(true);
    // Tiles with the same parent widget exclude one another, so checking one unchecks the previous
    // one without a button group.
    setAutoExclusive(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TuileMode::sizeHint() const
{
    return {96, 76};
}

// Animates the tint towards the new state. It starts from the value currently shown, so that a
// change in the middle of a fade does not jump: a tile unchecked at 0.6 goes from 0.6 down to 0.
// Qt calls this from setChecked(), but not when the change comes from nextCheckState(), as on a
// click.
void TuileMode::checkStateSet()
{
    const double depart = m_selection;
    const double cible = isChecked() ? 1 : 0;
    Animation::lancer(
        this, std::chrono::milliseconds(200), QEasingCurve::OutCubic, [this, depart, cible](double t) {
            m_selection = depart + (cible - depart) * t;
            update();
        });
    QAccessible::State etat;
    // In this event the flag names the state that changed, not its new value, so it is set when
    // the tile is unchecked too.
    etat.checked = true;
    QAccessibleStateChangeEvent evenement(this, etat);
    accessibilite::signaler(evenement);
}

void TuileMode::enterEvent(QEnterEvent *event)
{
    m_survole = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TuileMode::leaveEvent(QEvent *event)
{
    m_survole = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TuileMode::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CouleursBelvane &k = couleurs(this);
    const double s = m_selection;
    // The pen is 2 wide and centred on the outline; the inset of 1 keeps its outer half inside the
    // widget.
    const QRectF cadre = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor fond = melange(k.surfaceVariante, k.accentFond, s);
    if (m_survole && isEnabled())
        fond = fond.darker(103);
    // The edge fades in with the selection, and an unselected tile has no pen at all.
    p.setPen(s > 0 ? QPen(melange(Qt::transparent, k.accent, s), 2) : Qt::NoPen);
    p.setBrush(fond);
    p.drawRoundedRect(cadre, 14, 14);
    if (hasFocus() && s < 1) {
        p.setPen(QPen(k.accent, 1.5, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(cadre.adjusted(2, 2, -2, -2), 12, 12);
    }
    QColor texte = melange(k.textePrincipal, k.accentTexte, s);
    if (!isEnabled())
        texte.setAlphaF(0.45f);
    const QFont police = typographie::police(StyleTexte::labelLarge);
    const double hauteurTexte = QFontMetricsF(police).height();
    // Centres the glyph (24), a gap (6) and the label as one block. With a height of 76 and a
    // label 20 high the block starts at 13, and the label at 13 + 30 = 43.
    const double haut = (height() - (24 + 6 + hauteurTexte)) / 2;
    icones::dessiner(p, QRectF((width() - 24) / 2.0, haut, 24, 24), 24, m_glyphe, texte);
    p.setFont(police);
    p.setPen(texte);
    p.drawText(QRectF(4, haut + 30, width() - 8, hauteurTexte), Qt::AlignCenter,
        QFontMetrics(police).elidedText(text(), Qt::ElideRight, width() - 8));
}

PanneauEncaissement::PanneauEncaissement(
    qint64 resteAPayer, const QString &nomClient, Paiement payer, QWidget *parent)
    : QWidget(parent)
    , m_reste(resteAPayer)
    , m_payer(std::move(payer))
{
    setObjectName(QStringLiteral("panneau_encaissement"));
    auto *contenu = new QWidget;
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);

    auto *nom = new Libelle(nomClient, StyleTexte::bodyMedium, &CouleursBelvane::texteDoux);
    nom->setObjectName(QStringLiteral("encaissement_client"));
    colonne->addWidget(nom);
    colonne->addSpacing(16);

    // The field starts with the whole amount due. It is filled before textChanged is connected,
    // hence the explicit actualiser() at the end of the constructor.
    m_champ = new ChampMontant(montantPourSaisie(resteAPayer));
    m_champ->setObjectName(QStringLiteral("encaissement_montant"));
    m_champ->setAlignment(Qt::AlignCenter);
    m_champ->setFont(typographie::police(StyleTexte::headlineMedium));
    m_champ->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_champ->setAccessibleName(QStringLiteral("Montant"));
    m_champ->setMinimumHeight(56);
    colonne->addWidget(m_champ);

    // This label's text is also the message that actualiser() and the form's check pass on, so the
    // wording is written once.
    m_erreurMontant
        = new Libelle(QStringLiteral("Montant invalide"), StyleTexte::bodySmall, &CouleursBelvane::erreur);
    m_erreurMontant->setObjectName(QStringLiteral("encaissement_montant_erreur"));
    m_erreurMontant->setAlignment(Qt::AlignCenter);
    colonne->addSpacing(4);
    colonne->addWidget(m_erreurMontant);
    colonne->addSpacing(8);

    auto *reste = new Libelle(QStringLiteral("Reste à payer : ") + formaterPrix(resteAPayer),
        StyleTexte::bodySmall, &CouleursBelvane::texteDoux);
    reste->setObjectName(QStringLiteral("encaissement_reste"));
    reste->setAlignment(Qt::AlignCenter);
    colonne->addWidget(reste);
    colonne->addSpacing(16);

    auto *grille = new QGridLayout;
    grille->setSpacing(8);
    int i = 0;
    for (ModePaiement mode : mode_paiement::tous) {
        auto *tuile = new TuileMode(glyphe(mode), mode_paiement::libelle(mode));
        tuile->setObjectName(QStringLiteral("encaissement_mode_") + nomMembre(mode));
        // Three tiles to a row: the fourth (i = 3) goes to row 1, column 0.
        grille->addWidget(tuile, i / 3, i % 3);
        connect(tuile, &QAbstractButton::clicked, this, [this, mode] { choisirMode(mode); });
        m_tuiles[mode] = tuile;
        ++i;
    }
    colonne->addLayout(grille);

    m_echec = new BandeauMessage(QString(), {.erreur = true});
    m_echec->setObjectName(QStringLiteral("encaissement_echec"));
    m_echec->hide();
    colonne->addSpacing(12);
    colonne->addWidget(m_echec);

    m_annuler = boutons::texte(QStringLiteral("Annuler"));
    m_annuler->setObjectName(QStringLiteral("encaissement_annuler"));
    m_valider = boutons::plein(QStringLiteral("Encaisser"));
    m_valider->setObjectName(QStringLiteral("encaissement_valider"));
    connect(m_annuler, &QPushButton::clicked, this, [this] {
        if (!occupe())
            rejeterPanneau(this);
    });
    connect(m_valider, &QPushButton::clicked, this, &PanneauEncaissement::valider);
    // These slots use m_formulaire, which is created further down. Nothing between here and its
    // creation may change the text or submit.
    connect(m_champ, &QLineEdit::textChanged, this, &PanneauEncaissement::actualiser);
    connect(m_champ, &QLineEdit::returnPressed, this, &PanneauEncaissement::valider);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    auto *panneau = new PanneauChoix(QStringLiteral("Encaisser"), contenu, {m_annuler, m_valider});
    disposition->addWidget(panneau);
    // The amount is what staff type first: the frame that scrolls the panel does not take the
    // keyboard before the field when the panel opens.
    for (QAbstractScrollArea *zone : panneau->findChildren<QAbstractScrollArea *>())
        zone->setFocusPolicy(Qt::NoFocus);

    // Any refusal shows in the banner in the form's words: the first field's message, else its own.
    m_formulaire = new Formulaire(this, {.refusParticulier = [this](const ApiException &refus) {
        // The lambda reads m_formulaire only when a refusal arrives, by which time the assignment
        // around it is done.
        m_formulaire->setErreur(refus.premierMessage());
        return true;
    }});
    m_formulaire->setBandeau(m_echec);
    // The amount's message shows as it is typed, and its check refuses the payment.
    m_formulaire->ajouterChamp(
        m_champ, QString(),
        [this](const std::optional<QString> &message) { m_erreurMontant->setVisible(message.has_value()); },
        [this] { return montant() ? std::nullopt : std::optional<QString>(m_erreurMontant->text()); });
    m_formulaire->setBoutonEnvoi(m_valider);
    m_formulaire->desactiverPendantEnvoi(m_annuler);
    for (auto &[mode, tuile] : m_tuiles)
        m_formulaire->desactiverPendantEnvoi(tuile);
    // Nothing dismisses the panel while the payment runs; the amount stays readable.
    connect(m_formulaire, &Formulaire::etatChange, this, [this] {
        // The busy state is read afresh each time, so this one handler both locks the panel and
        // releases it.
        setPanneauFermable(this, !occupe());
        m_champ->setReadOnly(occupe());
        actualiser();
    });

    // The map must already hold the default mode's tile: operator[] would insert a null pointer
    // for a missing one. setChecked() does not emit clicked, so choisirMode() is not run here.
    m_tuiles[m_mode]->setChecked(true);
    actualiser();
}

bool PanneauEncaissement::occupe() const
{
    return m_formulaire->occupe();
}

std::optional<qint64> PanneauEncaissement::montant() const
{
    const std::optional<qint64> lu = lireMontant(m_champ->text());
    // An amount of 0 counts as no amount, like unreadable text, so callers have a single case to
    // test.
    if (!lu || *lu < 1)
        return std::nullopt;
    return lu;
}

void PanneauEncaissement::actualiser()
{
    const std::optional<qint64> m = montant();
    m_formulaire->setErreurChamp(m_champ, m ? std::nullopt : std::optional<QString>(m_erreurMontant->text()));
    m_valider->setText(m ? QStringLiteral("Encaisser ") + formaterPrix(*m) : QStringLiteral("Encaisser"));
    // The busy state is part of the condition because this also runs when the form's state
    // changes, not only on typing.
    m_valider->setEnabled(m && !occupe());
}

void PanneauEncaissement::choisirMode(ModePaiement mode)
{
    m_mode = mode;
    // After a click the tile is already checked, yet this call is needed: Qt skipped
    // checkStateSet() during the click, and calling setChecked() again is what starts the tint's
    // animation.
    m_tuiles[mode]->setChecked(true);
}

// The Return key also leads here, whatever the state of the button, so the busy test cannot be
// left to the button alone.
void PanneauEncaissement::valider()
{
    if (occupe())
        return;
    // An invalid amount is refused by its check, which hands it the keyboard.
    m_formulaire->soumettre([panneau = QPointer(this), payer = m_payer,
                                resultat = ResultatEncaissement{m_mode, montant().value_or(0)}] {
        // The closure holds its own copies, with the mode and amount as they were at submission.
        // The 0 of an unreadable amount is never paid, since the field's check refuses it first.
        return payerPuisFermer(panneau, payer, resultat);
    });
}

// Static, with its arguments by value, so that the coroutine keeps working if the panel is
// destroyed while the payment runs. It then simply has no panel to close.
QCoro::Task<> PanneauEncaissement::payerPuisFermer(
    QPointer<PanneauEncaissement> panneau, Paiement payer, ResultatEncaissement resultat)
{
    // An exception leaves the coroutine here and reaches the form, so the closing below is skipped
    // and the panel stays open.
    co_await payer(resultat.mode, resultat.montant);
    if (panneau)
        fermerPanneau(panneau.data(), resultat);
}

// The arguments are taken by value and copied again into the builder, so nothing refers to the
// caller's variables while the panel is open.
QCoro::Task<std::optional<ResultatEncaissement>> ouvrirEncaissement(
    QWidget *contexte, qint64 resteAPayer, QString nomClient, PanneauEncaissement::Paiement payer)
{
    // Named before the await: g++ 12 destroys a closure temporary of a co_await twice.
    const ConstructeurPanneau construire
        = [=](QWidget *surface) { return new PanneauEncaissement(resteAPayer, nomClient, payer, surface); };
    co_return co_await afficherPanneau<ResultatEncaissement>(contexte, construire);
}
