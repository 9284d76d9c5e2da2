/*
 * Shows the payments of a period as a list that grows page by page. ListeEncaissements binds the
 * period's provider to a LignesEncaissements widget, and the values it receives go through
 * setPage, which either appends rows or starts again. The button only asks the controller for
 * more; the rows it leads to come back through the provider and setPage, not from that call. A
 * LigneEncaissement settles at construction whether it leads anywhere, and its focus, click and
 * hover effect follow from that.
 */
#include "features/chiffre_affaires/presentation/widgets/liste_encaissements.h"

#include "core/api/api_exception.h"
#include "core/construire_theme.h"
#include "core/formatage.h"
#include "core/glyphes.h"
#include "core/locale_francaise.h"
#include "core/routeur.h"
#include "core/theme.h"
#include "core/ui/accessibilite.h"
#include "core/ui/boutons.h"
#include "core/ui/formulaire.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/indicateur_circulaire.h"
#include "core/ui/libelle.h"
#include "core/ui/libelle_elide.h"
#include "core/ui/vue_asynchrone.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/bloc_lignes.h"
#include "features/chiffre_affaires/data/encaissements_controleur.h"

#include "toolkit/async/launch.h"
#include "toolkit/clock/local_time.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The heading, the rows loaded so far and the button for the next page. Rows are added as pages
// come; the list is made again only when what it shows was replaced (a refresh).
class LignesEncaissements : public QWidget {
public:
    LignesEncaissements(toolkit::ProviderContainer &conteneur, Periode periode, bool avecDate)
        : m_conteneur(conteneur)
        , m_periode(periode)
        , m_avecDate(avecDate)
    {
        setObjectName(QStringLiteral("ca_encaissements_lignes"));
        auto *colonne = new QVBoxLayout(this);
        colonne->setContentsMargins(0, 16, 0, 8);
        colonne->setSpacing(0);
        m_titre = new Libelle({}, StyleTexte::titleLarge, nullptr, this);
        m_titre->setObjectName(QStringLiteral("ca_encaissements_titre"));
        m_titre->setContentsMargins(16, 0, 16, 8);
        colonne->addWidget(m_titre);
        // The rows have a layout of their own, so setPage can empty it without touching the
        // heading or the button.
        m_lignes = new QVBoxLayout;
        m_lignes->setSpacing(0);
        colonne->addLayout(m_lignes);
        m_suite = boutons::texte(QStringLiteral("Afficher plus"), this);
        m_suite->setObjectName(QStringLiteral("ca_encaissements_suite"));
        colonne->addSpacing(4);
        colonne->addWidget(m_suite, 0, Qt::AlignHCenter);
        connect(m_suite, &QPushButton::clicked, this, &LignesEncaissements::chargerSuite);
    }

    // Takes page.items as the whole list so far, not the latest page alone: with 20 rows shown and
    // 40 items given, the new rows start at index 20. The heading shows page.total, which can
    // exceed the rows loaded.
    void setPage(const PageEncaissements &page)
    {
        m_titre->setText(QStringLiteral("Encaissements (%1)").arg(page.total));
        // Rows already shown stay when the new value only adds to them.
        bool prolonge = m_ids.size() <= page.items.size();
        // Only ids are compared, in order. After 4, 7 a value of 4, 7, 9 adds one row, while 9, 4,
        // 7 rebuilds the list. The size test above keeps the index within page.items.
        for (size_t i = 0; prolonge && i < m_ids.size(); ++i)
            prolonge = page.items[i].id == m_ids[i];
        if (!prolonge) {
            while (QLayoutItem *item = m_lignes->takeAt(0)) {
                // deleteLater waits for the event loop, so the widget is hidden at once to keep it
                // from showing among the new rows. The layout item belongs to the caller after
                // takeAt and is deleted here.
                if (QWidget *w = item->widget()) {
                    w->hide();
                    w->deleteLater();
                }
                delete item;
            }
            m_ids.clear();
        }
        // Without new items no block is made; the loop below then has no turn, so the null pointer
        // is not used.
        QVBoxLayout *bloc = m_ids.size() < page.items.size() ? ajouterBlocLignes(m_lignes) : nullptr;
        QWidget *premiereNouvelle = nullptr;
        for (size_t i = m_ids.size(); i < page.items.size(); ++i) {
            const Encaissement &e = page.items[i];
            auto *ligne = new LigneEncaissement(m_conteneur, e, m_avecDate);
            bloc->addWidget(ligne);
            // Rows that lead nowhere cannot take focus, so this keeps the first new one that can;
            // it stays null if there is none.
            if (!premiereNouvelle && ligne->focusPolicy() != Qt::NoFocus)
                premiereNouvelle = ligne;
            m_ids.push_back(e.id);
        }
        montrerSuite(m_suite, page.currentPage < page.lastPage, premiereNouvelle);
        // Rows that came after the button are read before it: last among the children, and in
        // the Tab order after them.
        m_suite->raise();
        accessibilite::ordonnerTabulation(this);
    }

private:
    void chargerSuite()
    {
        // Blocks a second request while one is running. The flag is set before the coroutine
        // starts and cleared when it ends.
        if (m_charge)
            return;
        m_charge = true;
        boutons::setOccupe(m_suite, true);
        // The widget may be destroyed while the page loads, so the coroutine does not capture
        // this: it holds a weak container, a copy of the period and the guarded pointer moi.
        toolkit::launch(this,
            [c = m_conteneur.weak(), periode = m_periode](
                QPointer<LignesEncaissements> moi) -> QCoro::Task<> {
                std::optional<QString> erreur;
                try {
                    // Holding the shared pointer keeps the controller alive across the wait.
                    std::shared_ptr<EncaissementsControleur> controleur
                        = c->notifier(encaissementsProvider(periode));
                    co_await controleur->chargerSuite();
                } catch (const ApiException &e) {
                    // Errors are only noted here and announced further down, once moi is known to
                    // exist. Catching everything also matters for the state: an exception leaving
                    // the coroutine would skip the reset and keep the button busy.
                    erreur = e.message();
                } catch (...) {
                    erreur = Formulaire::messageGenerique;
                }
                if (!moi)
                    co_return;
                // Reset after success and failure alike, so a failed page can be asked for again.
                moi->m_charge = false;
                boutons::setOccupe(moi->m_suite, false);
                if (erreur)
                    annoncer(moi, *erreur, {.ton = TonAnnonce::erreur});
            });
    }

    // Kept by reference and handed on to the rows, so the container must outlive this widget.
    toolkit::ProviderContainer &m_conteneur;
    Periode m_periode;
    bool m_avecDate;
    Libelle *m_titre;
    QVBoxLayout *m_lignes;
    QPushButton *m_suite;
    // The ids of the rows shown, in display order; setPage compares new values with them.
    std::vector<int> m_ids;
    bool m_charge = false;
};

QWidget *attente()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("ca_encaissements_chargement"));
    auto *colonne = new QVBoxLayout(w);
    colonne->setContentsMargins(0, 32, 0, 32);
    colonne->addWidget(new IndicateurCirculaire(32), 0, Qt::AlignCenter);
    return w;
}

} // namespace

QString LigneEncaissement::horaire(const QDateTime &instant, bool avecDate)
{
    // The instant is converted to local time before formatting. In Qt's date formats the single
    // quotes mark literal text.
    return localeFrancaise().toString(
        toolkit::localTime(instant), avecDate ? QStringLiteral("d MMM 'à' HH:mm") : QStringLiteral("HH:mm"));
}

QString LigneEncaissement::sousTitre(const Encaissement &e, bool avecDate)
{
    QStringList morceaux;
    // An empty name is treated like a missing one; otherwise the line would begin with a bare
    // separator.
    if (e.nomClient && !e.nomClient->isEmpty())
        morceaux.append(*e.nomClient);
    morceaux.append(horaire(e.payeLe, avecDate));
    morceaux.append(e.modeLibelle);
    return morceaux.join(QStringLiteral(" · "));
}

LigneEncaissement::LigneEncaissement(
    toolkit::ProviderContainer &conteneur, const Encaissement &e, bool avecDate, QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("ca_encaissement_%1").arg(e.id));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QString destination;
    // The appointment wins when both ids are set: appointment 12 with client 5 gives "/agenda/12".
    // An empty destination is what marks the row as inactive.
    if (e.rendezVousId)
        destination = QStringLiteral("/agenda/%1").arg(*e.rendezVousId);
    else if (e.clientId)
        destination = QStringLiteral("/clients/%1").arg(*e.clientId);
    m_actif = !destination.isEmpty();
    // setPage also reads this policy to find the first new row that can take focus.
    setFocusPolicy(m_actif ? Qt::StrongFocus : Qt::NoFocus);
    if (m_actif) {
        setCursor(Qt::PointingHandCursor);
        // The destination is copied but the container is held by address, so it must still exist
        // when the row is clicked.
        connect(this, &QAbstractButton::clicked, this,
            [c = &conteneur, destination] { c->read(routerProvider)->push(destination); });
    }

    auto *rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(16, 8, 16, 8);
    rangee->setSpacing(16);
    auto *icone = new IconeGlyphe(
        e.forfait ? glyphes::forfait : glyphes::prestation, 20, &CouleursBelvane::accentTexte, this);
    icone->setFond(&CouleursBelvane::accentFond, 40);
    rangee->addWidget(icone, 0, Qt::AlignVCenter);

    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    auto *titre = new LibelleElide(e.libelle, StyleTexte::bodyLarge, nullptr, this);
    titre->setObjectName(QStringLiteral("ca_encaissement_titre"));
    textes->addWidget(titre);
    const QString detail = sousTitre(e, avecDate);
    auto *sous = new LibelleElide(detail, StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, this);
    sous->setObjectName(QStringLiteral("ca_encaissement_detail"));
    textes->addWidget(sous);
    // The texts take the spare width through the stretch of 1, while the amount, added with 0,
    // keeps to its own size at the right.
    rangee->addLayout(textes, 1);

    const QString montant = formaterPrix(e.montant);
    auto *valeur = new Libelle(montant, StyleTexte::titleSmall, nullptr, this);
    valeur->setObjectName(QStringLiteral("ca_encaissement_montant"));
    rangee->addWidget(valeur, 0, Qt::AlignVCenter);

    // The visible texts are child labels and the button has no text of its own, so assistive tools
    // get the name and description from here.
    setAccessibleName(e.libelle + QStringLiteral(", ") + montant);
    setAccessibleDescription(detail);
}

QSize LigneEncaissement::sizeHint() const
{
    // The constructor installs the layout, so it is not null here, and the row's size follows its
    // labels.
    return layout()->sizeHint();
}

QSize LigneEncaissement::minimumSizeHint() const
{
    return layout()->minimumSize();
}

void LigneEncaissement::enterEvent(QEnterEvent *event)
{
    m_survole = true;
    update();
    QAbstractButton::enterEvent(event);
}

void LigneEncaissement::leaveEvent(QEvent *event)
{
    m_survole = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void LigneEncaissement::paintEvent(QPaintEvent *)
{
    // An inactive row gets no hover effect although m_survole is still tracked. Qt paints children
    // after their parent, so the tint lies behind the labels.
    if (!m_actif)
        return;
    const QColor voile
        = voileEtat(couleurs(this).textePrincipal, isDown(), m_survole, focusClavierVisible(this));
    if (voile.alpha() == 0)
        return;
    QPainter p(this);
    p.fillRect(rect(), voile);
}

ListeEncaissements::ListeEncaissements(
    toolkit::ProviderContainer &conteneur, Periode periode, bool avecDate, QWidget *parent)
    : Carte(parent, true)
{
    setObjectName(QStringLiteral("ca_encaissements"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    toolkit::WeakContainer c(conteneur);
    colonne->addWidget(new VueAsynchrone(
        conteneur, encaissementsProvider(periode),
        [c, periode, avecDate](const PageEncaissements &page, QWidget *precedent) -> QWidget * {
            // Reusing the previous widget is what lets setPage keep the rows already shown. The
            // cast gives null both without a previous widget and for one of another type. It is a
            // dynamic_cast because the class has no Q_OBJECT, which qobject_cast requires.
            auto *lignes = dynamic_cast<LignesEncaissements *>(precedent);
            if (!lignes)
                lignes = new LignesEncaissements(*c, periode, avecDate);
            lignes->setPage(page);
            return lignes;
        },
        {.messageErreur = QStringLiteral("Impossible de charger les encaissements."), .chargement = attente},
        this));
}
