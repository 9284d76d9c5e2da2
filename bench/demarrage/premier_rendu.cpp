// Preloaded (LD_PRELOAD) into a Qt Widgets program: once the widget whose objectName is
// BELVANE_BANC_CIBLE (or one of its children) has been painted and its window flushed, prints the
// CLOCK_MONOTONIC instant as "premier_rendu_ns N" and ends the process at once.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

class Guet final : public QObject {
public:
    explicit Guet(QByteArray cible)
        : m_cible(std::move(cible))
    { }

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        if (!m_vu && evenement->type() == QEvent::Paint && objet->isWidgetType() && vise(objet)) {
            m_vu = true;
            // The next turn comes after this paint and the flush of its window.
            QTimer::singleShot(0, [] {
                timespec t{};
                clock_gettime(CLOCK_MONOTONIC, &t);
                std::printf(
                    "premier_rendu_ns %lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
                std::fflush(stdout);
                _exit(0);
            });
        }
        return false;
    }

private:
    bool vise(const QObject *objet) const
    {
        for (; objet != nullptr; objet = objet->parent())
            if (objet->objectName().toUtf8() == m_cible)
                return true;
        return false;
    }

    QByteArray m_cible;
    bool m_vu = false;
};

void installer()
{
    const QByteArray cible = qgetenv("BELVANE_BANC_CIBLE");
    if (!cible.isEmpty())
        qApp->installEventFilter(new Guet(cible));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installer)
