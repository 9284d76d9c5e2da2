// Preloaded (LD_PRELOAD) into a Qt Widgets program. With BELVANE_MEMOIRE_PARCOURS=agenda it drives
// Belvane as a user would: signs in with BELVANE_MEMOIRE_EMAIL and BELVANE_MEMOIRE_MOT_DE_PASSE
// when the sign-in page shows, opens the agenda from the navigation, chooses the month, and waits
// until the month's cells are painted. Otherwise it waits for the first paint of the widget named
// BELVANE_MEMOIRE_CIBLE. Then, after a pause that lets the work of that screen settle, it prints
// the peak resident memory of the process as "vmhwm_kib N" and ends it.

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kPasMs = 100;
constexpr int kPauseMs = 2000;
constexpr int kLimiteMs = 60000;

long picResident()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &ligne : status.readAll().split('\n'))
        if (ligne.startsWith("VmHWM:"))
            return ligne.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

template <class W = QWidget> W *visible(const char *nom)
{
    for (QWidget *fenetre : QApplication::topLevelWidgets())
        for (W *w : fenetre->findChildren<W *>(QString::fromLatin1(nom)))
            if (w->isVisible())
                return w;
    for (QWidget *fenetre : QApplication::topLevelWidgets())
        if (fenetre->isVisible() && fenetre->objectName() == QLatin1String(nom))
            if (auto *w = qobject_cast<W *>(fenetre))
                return w;
    return nullptr;
}

class Pilote final : public QObject {
public:
    Pilote()
        : m_parcours(qgetenv("BELVANE_MEMOIRE_PARCOURS") == "agenda")
        , m_cible(qgetenv("BELVANE_MEMOIRE_CIBLE"))
    {
        auto *minuterie = new QTimer(this);
        connect(minuterie, &QTimer::timeout, this, &Pilote::pas);
        minuterie->start(kPasMs);
    }

private:
    void pas()
    {
        m_ecoule += kPasMs;
        if (m_ecoule > kLimiteMs) {
            std::fprintf(stderr, "pilote_memoire: rien vu en %d ms (etape %d)\n", kLimiteMs, m_etape);
            _exit(1);
        }
        if (m_fini)
            return;
        if (!m_parcours) {
            if (visible(m_cible.constData()))
                terminer();
            return;
        }
        if (m_etape == 0) {
            auto *email = visible<QLineEdit>("connexion_email");
            auto *motDePasse = visible<QLineEdit>("connexion_mot_de_passe");
            auto *valider = visible<QAbstractButton>("connexion_valider");
            if (email && motDePasse && valider) {
                email->setText(QString::fromUtf8(qgetenv("BELVANE_MEMOIRE_EMAIL")));
                motDePasse->setText(QString::fromUtf8(qgetenv("BELVANE_MEMOIRE_MOT_DE_PASSE")));
                valider->click();
                m_etape = 1;
            } else if (visible("cadre_navigation")) {
                m_etape = 1;
            }
        } else if (m_etape == 1) {
            if (auto *agenda = visible<QAbstractButton>("navigation_agenda")) {
                agenda->click();
                m_etape = 2;
            }
        } else if (m_etape == 2) {
            if (auto *mois = visible<QAbstractButton>("agenda_vue_mois")) {
                mois->click();
                m_etape = 3;
            }
        } else if (m_etape == 3) {
            QWidget *mois = visible("agenda_mois");
            if (mois && mois->findChildren<QAbstractButton *>().size() >= 28)
                terminer();
        }
    }

    void terminer()
    {
        m_fini = true;
        QTimer::singleShot(kPauseMs, [] {
            std::printf("vmhwm_kib %ld\n", picResident());
            std::fflush(stdout);
            _exit(0);
        });
    }

    bool m_parcours;
    QByteArray m_cible;
    int m_etape = 0;
    int m_ecoule = 0;
    bool m_fini = false;
};

void installer()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        new Pilote;
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installer)
