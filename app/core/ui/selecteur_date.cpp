/*
 * Shows a month as a grid of day buttons and keeps one chosen date within a range. Day clicks and
 * the moving keys go through choisir(), which checks the range, stores the date, brings its month
 * into view and emits dateChangee. The month buttons go through afficherMois(), which moves the
 * view and leaves the date alone. Both rebuild the grid with remplir(), which reads the date, the
 * month and the bounds, so these are set first. choisirDate() puts the picker in a modal dialog
 * and suspends until it closes.
 */
#include "core/ui/selecteur_date.h"

#include "core/glyphes.h"
#include "core/locale_francaise.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/accessibilite.h"
#include "core/ui/boutons.h"
#include "core/ui/libelle.h"
#include "core/ui/surcouche_modale.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Diameter of a day's circle. A cell is 4 px wider (44), and the weekday letters take that same
// width so that they stand over their columns.
constexpr int kCase = 40;

// One day of the grid: a 40 px circle, filled when chosen, outlined when it is today.
class Jour : public QAbstractButton {
public:
    Jour(QDate date, bool choisi, QWidget *parent)
        : QAbstractButton(parent)
        , m_date(date)
        , m_choisi(choisi)
    {
        accessibilite::activerParClic(this);
        setText(QString::number(date.day()));
        // The visible text is only the day number; the name adds the weekday, month and year for
        // assistive technologies.
        setAccessibleName(localeFrancaise().toString(date, QStringLiteral("dddd d MMMM yyyy")));
        setFont(typographie::police(StyleTexte::bodyLarge, 14));
        // Repaints the button when the pointer enters or leaves, which the hover veil in
        // paintEvent() needs.
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        // The keyboard stays on the picker, which handles the arrows; these buttons are replaced
        // at each choice and could not keep it.
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(kCase + 4, kCase);
    }

    QDate date() const { return m_date; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const CouleursBelvane &k = couleurs(this);
        // Half-pixel edges put the 1 px outline on whole pixels: in the 44 px cell the circle runs
        // from 2.5 to 41.5.
        const QRectF cercle(width() / 2.0 - kCase / 2.0 + 0.5, 0.5, kCase - 1, kCase - 1);
        QColor texte = k.textePrincipal;
        // The filled circle replaces today's outline. With the whole picker disabled, the chosen
        // day is drawn like the others.
        if (m_choisi && isEnabled()) {
            p.setPen(Qt::NoPen);
            p.setBrush(k.accent);
            p.drawEllipse(cercle);
            texte = k.surAccent;
        } else {
            if (m_date == QDate::currentDate()) {
                p.setPen(QPen(isEnabled() ? k.accent : k.bordure, 1));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(cercle);
                texte = k.accent;
            }
            if (isEnabled() && (underMouse() || isDown())) {
                QColor voile = k.textePrincipal;
                voile.setAlphaF(isDown() ? 0.14f : 0.08f);
                p.setPen(Qt::NoPen);
                p.setBrush(voile);
                p.drawEllipse(cercle);
            }
            // Faded last, so that today's accent colour is dimmed too when that day is disabled.
            if (!isEnabled())
                texte.setAlphaF(0.38f);
        }
        p.setPen(texte);
        p.setFont(font());
        p.drawText(cercle, Qt::AlignCenter, text());
    }

private:
    QDate m_date;
    bool m_choisi;
};

QString titreDe(QDate date)
{
    // "lun. 5 févr."
    QString t = localeFrancaise().toString(date, QStringLiteral("ddd d MMM"));
    // An invalid date gives an empty text, which has no first letter to raise; otherwise "lun."
    // becomes "Lun.".
    if (!t.isEmpty())
        t[0] = t[0].toUpper();
    return t;
}

QString moisDe(QDate date)
{
    QString t = localeFrancaise().standaloneMonthName(date.month()) + QLatin1Char(' ')
        + QString::number(date.year());
    if (!t.isEmpty())
        t[0] = t[0].toUpper();
    return t;
}

} // namespace

// A range given backwards shrinks to the single day `premiere`: 10 March to 1 March leaves only 10
// March. The std::clamp calls also require a low bound that does not exceed the high one.
SelecteurDate::SelecteurDate(QDate initiale, QDate premiere, QDate derniere, QWidget *parent)
    : QWidget(parent)
    , m_premiere(premiere)
    , m_derniere(std::max(premiere, derniere))
{
    setObjectName(QStringLiteral("selecteur_date"));
    setFocusPolicy(Qt::StrongFocus);
    m_date = std::clamp(initiale.isValid() ? initiale : QDate::currentDate(), m_premiere, m_derniere);
    // m_mois always holds the first of a month: month comparisons and the weekday offset in
    // remplir() rely on it.
    m_mois = QDate(m_date.year(), m_date.month(), 1);

    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    auto *entete = new Libelle(
        QStringLiteral("Sélectionner une date"), StyleTexte::labelLarge, &CouleursBelvane::texteDoux, this);
    colonne->addWidget(entete);
    colonne->addSpacing(20);
    m_titre = new Libelle(titreDe(m_date), StyleTexte::enteteDate, nullptr, this);
    m_titre->setObjectName(QStringLiteral("date_titre"));
    // Reads the title's text, so m_titre must exist by now.
    nommer();
    colonne->addWidget(m_titre);
    colonne->addSpacing(12);
    auto *trait = new QFrame(this);
    trait->setFrameShape(QFrame::HLine);
    trait->setFixedHeight(1);
    colonne->addWidget(trait);
    colonne->addSpacing(8);

    auto *navigation = new QHBoxLayout;
    navigation->setSpacing(0);
    m_nomMois = new Libelle(QString(), StyleTexte::titleSmall, &CouleursBelvane::texteDoux, this);
    m_nomMois->setObjectName(QStringLiteral("date_mois"));
    navigation->addSpacing(8);
    navigation->addWidget(m_nomMois, 1);
    m_precedent = boutons::icone(glyphes::chevronGauche, QStringLiteral("Mois précédent"), this);
    m_precedent->setObjectName(QStringLiteral("date_mois_precedent"));
    m_suivant = boutons::icone(glyphes::chevronDroit, QStringLiteral("Mois suivant"), this);
    m_suivant->setObjectName(QStringLiteral("date_mois_suivant"));
    navigation->addWidget(m_precedent);
    navigation->addWidget(m_suivant);
    colonne->addLayout(navigation);
    colonne->addSpacing(4);

    auto *semaine = new QHBoxLayout;
    semaine->setSpacing(0);
    for (const char *lettre : {"L", "M", "M", "J", "V", "S", "D"}) {
        auto *l = new Libelle(
            QString::fromLatin1(lettre), StyleTexte::bodySmall, &CouleursBelvane::texteDoux, this);
        l->setAlignment(Qt::AlignCenter);
        l->setFixedSize(kCase + 4, 32);
        semaine->addWidget(l);
    }
    colonne->addLayout(semaine);

    auto *cases = new QWidget(this);
    m_grille = new QGridLayout(cases);
    m_grille->setContentsMargins(0, 0, 0, 0);
    m_grille->setHorizontalSpacing(0);
    m_grille->setVerticalSpacing(4);
    colonne->addWidget(cases);
    // Six rows always, so the dialog keeps its size from month to month.
    for (int r = 0; r < 6; ++r)
        m_grille->setRowMinimumHeight(r, kCase);

    connect(m_precedent, &QToolButton::clicked, this, [this] { afficherMois(m_mois.addMonths(-1)); });
    connect(m_suivant, &QToolButton::clicked, this, [this] { afficherMois(m_mois.addMonths(1)); });
    // Comes last because it fills the month name, sets the two month buttons and adds days to the
    // grid, all created above.
    remplir();
}

// Takes any day of the wanted month and stops at the range's end months: with a range from 10
// January to 20 March, asking for May shows March. The chosen date does not change, so it may be
// out of view.
void SelecteurDate::afficherMois(QDate jourDuMois)
{
    QDate mois(jourDuMois.year(), jourDuMois.month(), 1);
    const QDate premierMois(m_premiere.year(), m_premiere.month(), 1);
    const QDate dernierMois(m_derniere.year(), m_derniere.month(), 1);
    mois = std::clamp(mois, premierMois, dernierMois);
    if (mois == m_mois && !m_jours.isEmpty())
        return;
    m_mois = mois;
    remplir();
}

// A refusal changes nothing and emits nothing. Choosing the current date again is accepted and
// emits again.
bool SelecteurDate::choisir(QDate jour)
{
    if (!jour.isValid() || jour < m_premiere || jour > m_derniere)
        return false;
    m_date = jour;
    m_titre->setText(titreDe(jour));
    // After the title is set, since the accessible name is built from it.
    nommer();
    m_mois = QDate(jour.year(), jour.month(), 1);
    remplir();
    // Emitted last, so that a listener finds the date, title and grid already in agreement.
    emit dateChangee(jour);
    return true;
}

void SelecteurDate::nommer()
{
    setAccessibleName(QStringLiteral("Sélectionner une date, ") + m_titre->text());
}

void SelecteurDate::remplir()
{
    qDeleteAll(m_jours);
    m_jours.clear();
    m_nomMois->setText(moisDe(m_mois));
    // Compares first days of months: with a range starting on 10 January, January is already the
    // first month and the button goes off.
    m_precedent->setEnabled(m_mois > QDate(m_premiere.year(), m_premiere.month(), 1));
    m_suivant->setEnabled(m_mois < QDate(m_derniere.year(), m_derniere.month(), 1));
    QWidget *cases = m_grille->parentWidget();
    const int decalage = m_mois.dayOfWeek() - 1; // Monday first
    for (int j = 0; j < m_mois.daysInMonth(); ++j) {
        const QDate jour = m_mois.addDays(j);
        auto *bouton = new Jour(jour, jour == m_date, cases);
        bouton->setObjectName(QStringLiteral("date_jour_") + jour.toString(Qt::ISODate));
        // Both bounds can be clicked. Keys bypass these buttons, which is why choisir() checks the
        // range again.
        bouton->setEnabled(jour >= m_premiere && jour <= m_derniere);
        // Cells are numbered row by row from Monday. February 2024 starts on a Thursday, so its
        // offset is 3 and the 29th falls at 3 + 28 = 31: row 4, column 3. The worst case, 31 days
        // from a Sunday, ends at 36, in the sixth row.
        const int position = decalage + j;
        m_grille->addWidget(bouton, position / 7, position % 7);
        connect(bouton, &QAbstractButton::clicked, this, [this, jour] { choisir(jour); });
        m_jours.append(bouton);
    }
}

// Moves start from the chosen date, not from the month shown, so an accepted move after browsing
// brings the view back to the date's month.
void SelecteurDate::keyPressEvent(QKeyEvent *event)
{
    QDate cible;
    switch (event->key()) {
    case Qt::Key_Left:
        cible = m_date.addDays(-1);
        break;
    case Qt::Key_Right:
        cible = m_date.addDays(1);
        break;
    case Qt::Key_Up:
        cible = m_date.addDays(-7);
        break;
    case Qt::Key_Down:
        cible = m_date.addDays(7);
        break;
    case Qt::Key_PageUp:
        // addMonths() shortens the day when the month lacks it: 31 March goes to 29 February in
        // 2024, and Page Down then gives 29 March, not the 31st.
        cible = m_date.addMonths(-1);
        break;
    case Qt::Key_PageDown:
        cible = m_date.addMonths(1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit validee();
        return;
    default:
        // Passes other keys on, so that the surrounding dialog can still receive them.
        QWidget::keyPressEvent(event);
        return;
    }
    // Beyond the range the key does nothing.
    choisir(cible);
}

QCoro::Task<std::optional<QDate>> choisirDate(
    QWidget *contexte, QDate initiale, QDate premiere, QDate derniere)
{
    if (!contexte)
        co_return std::nullopt;
    auto *surcouche = new SurcoucheModale(contexte, SurcoucheModale::Forme::dialogue);
    surcouche->carte()->setObjectName(QStringLiteral("date_dialogue"));
    QVBoxLayout *colonne = surcouche->disposition();
    auto *selecteur = new SelecteurDate(initiale, premiere, derniere, surcouche->carte());
    colonne->addWidget(selecteur);
    colonne->addSpacing(12);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    auto *annuler = boutons::texte(QStringLiteral("Annuler"), surcouche->carte());
    annuler->setObjectName(QStringLiteral("date_annuler"));
    auto *valider = boutons::texte(QStringLiteral("OK"), surcouche->carte());
    valider->setObjectName(QStringLiteral("date_valider"));
    actions->addWidget(annuler);
    actions->addWidget(valider);
    colonne->addLayout(actions);
    surcouche->setLargeur(selecteur->sizeHint().width() + 48);

    QObject::connect(annuler, &QPushButton::clicked, surcouche, [surcouche] { surcouche->rejeter(); });
    // Reads the date when the dialog is confirmed, not when the lambda is made.
    auto confirmer = [surcouche, selecteur] { surcouche->fermer(selecteur->date()); };
    QObject::connect(valider, &QPushButton::clicked, surcouche, confirmer);
    QObject::connect(selecteur, &SelecteurDate::validee, surcouche, confirmer);
    surcouche->ouvrir();
    // The picker itself handles the arrows and Enter, so it needs the keyboard.
    selecteur->setFocus();

    const std::optional<std::any> r = co_await surcouche->resultat();
    // The pointer form of any_cast gives null on another type instead of throwing, so the value
    // passed to fermer() must stay a QDate or the choice is lost as "none".
    if (r)
        if (const QDate *d = std::any_cast<QDate>(&*r))
            co_return *d;
    co_return std::nullopt;
}
