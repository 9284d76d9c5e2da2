#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace standin {

class Store;
struct Institut;
struct RendezVous;
struct ReglagesMessages;

// The automatic messages around an appointment: template variables and their values, rendering,
// and what the back end records when it sends one kind of message.
class Messagerie {
public:
    static QList<QPair<QString, QString>> variables();
    static QHash<QString, QString> valeurs(
        Store &store, const Institut &institut, const RendezVous &rendezVous);
    // Fills {name} with the value of name; unknown names stay as written.
    static QString rendre(const QString &modele, const QHash<QString, QString> &valeurs);
    // Records the messages of one kind for an appointment on the channels that the settings, the set-up
    // of the institute and the client's details allow; answers the ids created.
    static QList<qint64> envoyer(Store &store, Institut &institut, const RendezVous &rendezVous,
        const QString &type, const QDateTime &quand);
    static ReglagesMessages reglagesParDefaut();
};

} // namespace standin
