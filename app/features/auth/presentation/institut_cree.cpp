/*
 * Builds the screen shown once an institute exists. The constructor does nearly all the work: it
 * reads the user once, builds the code card if there is a code, adds the button that runs the
 * caller's callback, and wraps it all in a titled frame. Later changes to the user are not
 * reflected. setOccupe is the one call meant for afterwards: the caller that opens the session
 * uses it to lock and release the button.
 */
#include "features/auth/presentation/institut_cree.h"

#include "core/glyphes.h"
#include "core/theme.h"
#include "core/ui/boutons.h"
#include "core/ui/libelle.h"
#include "core/widgets/annoncer.h"
#include "features/auth/presentation/cadre_auth.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The tinted card that holds the code.
class CarteCode : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The colour is looked up at each paint rather than stored, so a repaint is enough to follow a
    // change of colours.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(couleurs(this).accentFond);
        p.drawRoundedRect(QRectF(rect()), 16, 16);
    }
};

// The institute is optional. With first name Léa and institute Zen the result is "Bienvenue, Léa :
// Zen est prêt."; without an institute it is "Bienvenue, Léa."
QString sousTitre(const Utilisateur &u)
{
    if (u.institut)
        return QStringLiteral("Bienvenue, ") + u.prenom + QStringLiteral(" : ") + u.institut->nom
            + QStringLiteral(" est prêt.");
    return QStringLiteral("Bienvenue, ") + u.prenom + QStringLiteral(".");
}

} // namespace

InstitutCree::InstitutCree(const Utilisateur &utilisateur, std::function<void()> onAcceder, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("inscription_institut_cree"));
    auto *contenu = new QWidget;
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);

    // Empty when the user has no institute or the institute carries no code. The whole card is
    // then left out and the button becomes the first item of the column.
    const std::optional<QString> code = utilisateur.institut ? utilisateur.institut->code : std::nullopt;
    if (code) {
        auto *carte = new CarteCode(contenu);
        auto *dedans = new QVBoxLayout(carte);
        dedans->setContentsMargins(20, 16, 12, 16);
        dedans->setSpacing(4);
        dedans->addWidget(new Libelle(QStringLiteral("Code de l'institut"), StyleTexte::labelLarge,
            &CouleursBelvane::accentTexte, carte));
        auto *ligne = new QHBoxLayout;
        auto *libelleCode
            = new Libelle(*code, StyleTexte::headlineSmall, &CouleursBelvane::accentTexte, carte);
        libelleCode->setObjectName(QStringLiteral("inscription_code_cree"));
        QFont police = typographie::police(FamillePolice::inter, 28, 600);
        police.setLetterSpacing(QFont::AbsoluteSpacing, 4);
        libelleCode->setFont(police);
        libelleCode->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The stretch of 1 gives the spare width to the code, which keeps the copy button at the
        // right edge.
        ligne->addWidget(libelleCode, 1);
        QToolButton *copier = boutons::icone(glyphes::copier, QStringLiteral("Copier le code"), carte);
        copier->setObjectName(QStringLiteral("inscription_copier_code"));
        // Copied into the closure by value, because the click comes after this constructor and its
        // locals are gone.
        const QString texteCode = *code;
        connect(copier, &QToolButton::clicked, this, [this, texteCode] {
            QGuiApplication::clipboard()->setText(texteCode);
            annoncer(this, QStringLiteral("Code copié"), {.ton = TonAnnonce::info});
        });
        ligne->addWidget(copier, 0, Qt::AlignVCenter);
        dedans->addLayout(ligne);
        auto *consigne
            = new Libelle(QStringLiteral("Donnez ce code à votre équipe pour qu'elle crée ses comptes, "
                                         "puis activez-les dans Réglages → Personnel. Vous le "
                                         "retrouverez aussi dans Réglages."),
                StyleTexte::bodyMedium, &CouleursBelvane::accentTexte, carte);
        consigne->setWordWrap(true);
        dedans->addWidget(consigne);
        colonne->addWidget(carte);
        colonne->addSpacing(24);
    }

    m_acceder = boutons::plein(QStringLiteral("Accéder à Belvane"), contenu);
    m_acceder->setObjectName(QStringLiteral("inscription_acceder"));
    // The callback moves into the closure, which lives as long as the connection. An empty
    // callback makes the press do nothing instead of throwing std::bad_function_call.
    connect(m_acceder, &QPushButton::clicked, this, [onAcceder = std::move(onAcceder)] {
        if (onAcceder)
            onAcceder();
    });
    colonne->addWidget(m_acceder);

    auto *racine = new QVBoxLayout(this);
    racine->setContentsMargins(0, 0, 0, 0);
    racine->addWidget(new CadreAuth(QStringLiteral("Institut créé"), sousTitre(utilisateur), contenu, this));
}

void InstitutCree::setOccupe(bool occupe)
{
    // Disabling is what blocks a second click. The button is created with or without a code, so
    // the pointer is valid here in both cases.
    m_acceder->setEnabled(!occupe);
    boutons::setOccupe(m_acceder, occupe);
}
