/*
 * Keeps one time, m_heure, in step between two text boxes and a dial. Typing, the Up and Down keys
 * and the dial each write m_heure, refresh the display and emit heureChangee; setHeure() refreshes
 * without emitting. m_minutes tells which half the dial sets, and montrerMinutes() switches it
 * when a box takes the keyboard or an hour is settled on the dial. choisirHeure() shows the picker
 * in a modal dialog and suspends until it closes.
 */
#include "core/ui/selecteur_heure.h"

#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/boutons.h"
#include "core/ui/cadran_heure.h"
#include "core/ui/libelle.h"
#include "core/ui/surcouche_modale.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

namespace {

// Two digits at most, never above the maximum: "24" cannot be typed in the hours.
class ValidateurNombre : public QValidator {
public:
    ValidateurNombre(int maximum, QObject *parent)
        : QValidator(parent)
        , m_maximum(maximum)
    { }

    State validate(QString &texte, int &) const override
    {
        // An empty box is allowed while editing, so that a value can be cleared and retyped, but
        // Enter does not confirm it.
        if (texte.isEmpty())
            return Intermediate;
        if (texte.size() > 2)
            return Invalid;
        for (QChar c : texte)
            if (!c.isDigit())
                return Invalid;
        return texte.toInt() <= m_maximum ? Acceptable : Invalid;
    }

private:
    int m_maximum;
};

// A box of the time picker: two big digits, tinted with the accent when it is the one the dial
// sets.
class CaseHeure : public QLineEdit {
public:
    CaseHeure(int maximum, QWidget *parent)
        : QLineEdit(parent)
    {
        setFrame(false);
        setAlignment(Qt::AlignCenter);
        setMaxLength(2);
        setValidator(new ValidateurNombre(maximum, this));
        setFont(typographie::police(FamillePolice::inter, 44, 400));
        setFixedSize(96, 80);
        setAttribute(Qt::WA_MacShowFocusRect, false);
    }

    // Which look to paint. It is a plain field, so whoever changes it must also call update(), as
    // montrerMinutes() does.
    bool active = false;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        {
            // The inner block ends this painter before QLineEdit opens its own on the same widget;
            // two at once are not allowed.
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            const CouleursBelvane &k = couleurs(this);
            p.setPen(Qt::NoPen);
            p.setBrush(active ? k.accentFond : k.surfaceVariante);
            p.drawRoundedRect(QRectF(rect()), 14, 14);
            QPalette pal = palette();
            pal.setColor(QPalette::Text, active ? k.accentTexte : k.textePrincipal);
            // QLineEdit takes the digits' colour from the palette. Setting it schedules another
            // paint, so it is set only when it differs, or the box would repaint without end.
            if (pal != palette())
                setPalette(pal);
        }
        QLineEdit::paintEvent(event);
    }
};

// Pads to two digits, 7 giving "07"; majCases() compares the boxes with this form.
QString deuxChiffres(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

// Seconds are dropped, and an invalid time starts at 09:00.
SelecteurHeure::SelecteurHeure(QTime initiale, QWidget *parent)
    : QWidget(parent)
    , m_heure(initiale.isValid() ? QTime(initiale.hour(), initiale.minute()) : QTime(9, 0))
{
    setObjectName(QStringLiteral("selecteur_heure"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    colonne->addWidget(new Libelle(
        QStringLiteral("Sélectionner l'heure"), StyleTexte::labelLarge, &CouleursBelvane::texteDoux, this));
    colonne->addSpacing(20);

    auto *cases = new QHBoxLayout;
    cases->setSpacing(0);
    cases->addStretch(1);
    m_heures = new CaseHeure(23, this);
    m_heures->setObjectName(QStringLiteral("heure_heures"));
    m_heures->setAccessibleName(QStringLiteral("Heures"));
    cases->addWidget(m_heures);
    auto *deuxPoints = new Libelle(QStringLiteral(":"), StyleTexte::displayMedium, nullptr, this);
    deuxPoints->setFont(typographie::police(FamillePolice::inter, 44, 400));
    deuxPoints->setAlignment(Qt::AlignCenter);
    deuxPoints->setFixedWidth(24);
    cases->addWidget(deuxPoints);
    m_minutesCase = new CaseHeure(59, this);
    m_minutesCase->setObjectName(QStringLiteral("heure_minutes"));
    m_minutesCase->setAccessibleName(QStringLiteral("Minutes"));
    cases->addWidget(m_minutesCase);
    cases->addStretch(1);
    colonne->addLayout(cases);
    colonne->addSpacing(24);

    m_cadran = new CadranHeure(this);
    colonne->addWidget(m_cadran, 0, Qt::AlignHCenter);

    for (QLineEdit *c : {m_heures, m_minutesCase}) {
        c->installEventFilter(this);
        // textEdited comes from the user's edits and not from setText(), so majCases() does not
        // trigger it. The box is not reformatted here: typing "17" passes through "1", and padding
        // that to "01" would fill the box before the 7.
        connect(c, &QLineEdit::textEdited, this, [this, c](const QString &texte) {
            bool ok = false;
            const int n = texte.toInt(&ok);
            // A box just emptied has no number; the last time is kept.
            if (!ok)
                return;
            const QTime h = c == m_heures ? QTime(n, m_heure.minute()) : QTime(m_heure.hour(), n);
            if (h.isValid()) {
                m_heure = h;
                m_cadran->setValeur(c == m_heures ? h.hour() : h.minute());
                emit heureChangee(m_heure);
            }
        });
        // Once editing ends, a lone "7" is rewritten as "07".
        connect(c, &QLineEdit::editingFinished, this, &SelecteurHeure::majCases);
        connect(c, &QLineEdit::returnPressed, this, &SelecteurHeure::validee);
    }
    // The value is an hour or a minute according to m_minutes. The time follows while `fini` is
    // false, and the dial moves on to the minutes only once an hour is final.
    connect(m_cadran, &CadranHeure::choisie, this, [this](int valeur, bool fini) {
        m_heure = m_minutes ? QTime(m_heure.hour(), valeur) : QTime(valeur, m_heure.minute());
        majCases();
        emit heureChangee(m_heure);
        if (fini && !m_minutes)
            montrerMinutes(true);
    });
    // Gives the boxes their first text and the dial its mode, so it needs all three to exist.
    montrerMinutes(false);
}

void SelecteurHeure::setHeure(QTime heure)
{
    if (!heure.isValid())
        return;
    m_heure = QTime(heure.hour(), heure.minute());
    majCases();
}

// The casts hold because the constructor creates both boxes as CaseHeure. Mode and m_minutes
// change before majCases(), which uses m_minutes to pick the dial's value.
void SelecteurHeure::montrerMinutes(bool minutes)
{
    m_minutes = minutes;
    static_cast<CaseHeure *>(m_heures)->active = !minutes;
    static_cast<CaseHeure *>(m_minutesCase)->active = minutes;
    m_cadran->setMode(minutes);
    majCases();
    m_heures->update();
    m_minutesCase->update();
}

void SelecteurHeure::majCases()
{
    // setText() moves the cursor to the end and clears the undo history, so a box already right is
    // left alone.
    if (m_heures->text() != deuxChiffres(m_heure.hour()))
        m_heures->setText(deuxChiffres(m_heure.hour()));
    if (m_minutesCase->text() != deuxChiffres(m_heure.minute()))
        m_minutesCase->setText(deuxChiffres(m_heure.minute()));
    m_cadran->setValeur(m_minutes ? m_heure.minute() : m_heure.hour());
}

bool SelecteurHeure::eventFilter(QObject *objet, QEvent *event)
{
    // Not consumed: the box still handles its focus event. The switch also refills a box that was
    // left empty.
    if (event->type() == QEvent::FocusIn)
        montrerMinutes(objet == m_minutesCase);
    if (event->type() == QEvent::KeyPress) {
        auto *e = static_cast<QKeyEvent *>(event);
        const int pas = e->key() == Qt::Key_Up ? 1 : (e->key() == Qt::Key_Down ? -1 : 0);
        if (pas) {
            // Adding a full turn before the modulo keeps the result from going negative: Down at 0
            // h gives (0 + 24 - 1) % 24 = 23. Minutes wrap without carrying, so Up at 10:59 gives
            // 10:00.
            if (objet == m_heures)
                m_heure = QTime((m_heure.hour() + 24 + pas) % 24, m_heure.minute());
            else
                m_heure = QTime(m_heure.hour(), (m_heure.minute() + 60 + pas) % 60);
            majCases();
            emit heureChangee(m_heure);
            return true;
        }
    }
    return QWidget::eventFilter(objet, event);
}

QCoro::Task<std::optional<QTime>> choisirHeure(QWidget *contexte, QTime initiale)
{
    if (!contexte)
        co_return std::nullopt;
    auto *surcouche = new SurcoucheModale(contexte, SurcoucheModale::Forme::dialogue);
    surcouche->carte()->setObjectName(QStringLiteral("heure_dialogue"));
    QVBoxLayout *colonne = surcouche->disposition();
    auto *selecteur = new SelecteurHeure(initiale, surcouche->carte());
    colonne->addWidget(selecteur);
    colonne->addSpacing(20);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    auto *annuler = boutons::texte(QStringLiteral("Annuler"), surcouche->carte());
    annuler->setObjectName(QStringLiteral("heure_annuler"));
    auto *valider = boutons::texte(QStringLiteral("OK"), surcouche->carte());
    valider->setObjectName(QStringLiteral("heure_valider"));
    actions->addWidget(annuler);
    actions->addWidget(valider);
    colonne->addLayout(actions);
    surcouche->setLargeur(256 + 48 + 24);

    QObject::connect(annuler, &QPushButton::clicked, surcouche, [surcouche] { surcouche->rejeter(); });
    // Typed digits are already in m_heure, so confirming needs no further reading of the boxes.
    auto confirmer = [surcouche, selecteur] { surcouche->fermer(selecteur->heure()); };
    QObject::connect(valider, &QPushButton::clicked, surcouche, confirmer);
    QObject::connect(selecteur, &SelecteurHeure::validee, surcouche, confirmer);
    surcouche->ouvrir();

    const std::optional<std::any> r = co_await surcouche->resultat();
    // Only a QTime counts as a choice; fermer() above must keep passing that exact type.
    if (r)
        if (const QTime *h = std::any_cast<QTime>(&*r))
            co_return *h;
    co_return std::nullopt;
}
