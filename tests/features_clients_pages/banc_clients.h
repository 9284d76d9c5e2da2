#pragma once

// The client screens over the scripted server: answers of the clients API in JSON, and the bench
// that opens a location at a window width and drives the screens by their keys.

#include "support/banc_application.h"

#include "core/animation.h"
#include "core/ui/libelle_elide.h"
#include "core/widgets/barre_annonce.h"
#include "core/widgets/hote_annonces.h"

#include <QAbstractButton>
#include <QStringList>

namespace clients_test {

inline const QString cheminClients = QStringLiteral("/api/v1/clients");
inline QString cheminClient(int id)
{
    return cheminClients + QLatin1Char('/') + QString::number(id);
}

// One client as the list gives it (null for an absent phone or e-mail).
inline QByteArray client(int id, const QString &prenom, const QString &nom, const char *telephone = nullptr,
    const char *email = nullptr, const QByteArray &suite = {})
{
    const auto texte = [](const char *t) { return t ? "\"" + QByteArray(t) + "\"" : QByteArray("null"); };
    return "{\"id\": " + QByteArray::number(id) + ", \"prenom\": \"" + prenom.toUtf8() + "\", \"nom\": \""
        + nom.toUtf8() + "\", \"telephone\": " + texte(telephone) + ", \"email\": " + texte(email)
        + ", \"remarques\": null, \"consentement_email\": true, \"consentement_sms\": true" + suite + "}";
}

// A page of the list.
inline QByteArray reponseListe(const QList<QByteArray> &clients, int courante = 1, int derniere = 1, int total = -1)
{
    QByteArray corps = "{\"data\": [";
    for (qsizetype i = 0; i < clients.size(); ++i)
        corps += (i ? "," : "") + clients.at(i);
    return corps + "], \"meta\": {\"current_page\": " + QByteArray::number(courante) + ", \"last_page\": "
        + QByteArray::number(derniere) + ", \"total\": " + QByteArray::number(total < 0 ? clients.size() : total)
        + "}}";
}

// `nombre` clients numbered from `premier`.
inline QList<QByteArray> clients(int premier, int nombre)
{
    QList<QByteArray> liste;
    for (int i = premier; i < premier + nombre; ++i)
        liste.append(client(i, QStringLiteral("Prénom%1").arg(i), QStringLiteral("Nom%1").arg(i), "+33612345678"));
    return liste;
}

struct BancClients : banc::Banc {
    explicit BancClients(Role role = Role::admin)
        : Banc(banc::connecte(role))
    {
        Animation::setDesactivees(true);
    }

    // As the bench does, in an active window: the pages give the focus to their first field.
    void demarrer(const QString &location, int largeur = 1000)
    {
        banc::Banc::demarrer(location, largeur);
        vue->activateWindow();
        if (!QTest::qWaitForWindowActive(vue.get()))
            qWarning("window not active");
    }

    QString annonce() const
    {
        BarreAnnonce *b = HoteAnnonces::pour(vue.get())->courante();
        return b ? b->message() : QString();
    }
    std::optional<TonAnnonce> tonAnnonce() const
    {
        BarreAnnonce *b = HoteAnnonces::pour(vue.get())->courante();
        return b ? std::optional<TonAnnonce>(b->ton()) : std::nullopt;
    }
    void cliquer(const QString &cle)
    {
        auto *b = trouver<QAbstractButton>(cle);
        QVERIFY2(b, qPrintable(cle));
        QVERIFY2(b->isEnabled(), qPrintable(cle));
        // A row just shown may not have its place yet.
        QTRY_VERIFY(b->width() > 0 && b->height() > 0);
        QTest::qWait(20);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The visible labels' texts under the widget of key `cle` (or everywhere).
    QStringList textes(const QString &cle = {}) const
    {
        QWidget *racine = cle.isEmpty() ? vue.get() : trouver(cle);
        QStringList t;
        if (racine) {
            for (QLabel *l : racine->findChildren<QLabel *>())
                if (l->isVisible() && !l->text().isEmpty())
                    t.append(l->text());
            // Texts cut with an ellipsis when narrow, whole here.
            for (LibelleElide *l : racine->findChildren<LibelleElide *>())
                if (l->isVisible() && !l->texte().isEmpty())
                    t.append(l->texte());
        }
        return t;
    }
    bool montre(const QString &texte) const { return textes().contains(texte); }
    // Every later request of the route gets this answer.
    void toujours(const QByteArray &methode, const QString &chemin, int statut, const QByteArray &corps)
    {
        serveur.repondreAvec(methode, chemin, [statut, corps](const ServeurHttpTest::Requete &) {
            return ServeurHttpTest::Reponse{.statut = statut, .corps = corps};
        });
    }
    QList<ServeurHttpTest::Requete> listes() const { return serveur.requetes("GET", cheminClients); }
};

} // namespace clients_test
