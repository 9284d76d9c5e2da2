/*
 * Turns the codes held in records into French labels, and formats prices and phone numbers for
 * display. The functions backed by a table return an unknown code unchanged, whereas role and
 * canal test for one value and give the other label to everything else. Each table is a static
 * local, built once on first use.
 */
#include "libelles.h"

#include <QHash>

namespace standin {

namespace {

// The key doubles as the default value, so a code added elsewhere without a label here shows up
// raw instead of blank.
QString depuis(const QHash<QString, QString> &table, const QString &cle)
{
    return table.value(cle, cle);
}

} // namespace

QString Libelles::statutRendezVous(const QString &statut)
{
    static const QHash<QString, QString> table{
        {"reserve", "Réservé"}, {"effectue", "Effectué"}, {"annule", "Annulé"}, {"absent", "Absent"}};
    return depuis(table, statut);
}

QString Libelles::role(const QString &role)
{
    return role == QLatin1String("admin") ? QStringLiteral("Administrateur") : QStringLiteral("Praticien");
}

QString Libelles::typeMessage(const QString &type)
{
    static const QHash<QString, QString> table{{"confirmation", "Confirmation"},
        {"rappel_veille", "Rappel la veille"}, {"rappel_jour", "Rappel le jour même"},
        {"remerciement", "Remerciement"}};
    return depuis(table, type);
}

QString Libelles::canal(const QString &canal)
{
    return canal == QLatin1String("sms") ? QStringLiteral("SMS") : QStringLiteral("Email");
}

QString Libelles::statutMessage(const QString &statut)
{
    static const QHash<QString, QString> table{{"en_attente", "En attente"}, {"envoye", "Envoyé"},
        {"recu", "Reçu"}, {"echec", "Échec"}, {"abandonne", "Abandonné"}, {"non_envoye", "Non envoyé"}};
    return depuis(table, statut);
}

QString Libelles::statutCampagne(const QString &statut)
{
    static const QHash<QString, QString> table{{"brouillon", "Brouillon"}, {"planifiee", "Planifiée"},
        {"en_cours", "En cours d'envoi"}, {"terminee", "Terminée"}, {"annulee", "Annulée"}};
    return depuis(table, statut);
}

QString Libelles::modePaiement(const QString &mode)
{
    static const QHash<QString, QString> table{{"cb", "Carte bancaire"}, {"especes", "Espèces"},
        {"cheque", "Chèque"}, {"virement", "Virement"}, {"carte_cadeau", "Carte cadeau"}};
    return depuis(table, mode);
}

QString Libelles::motif(const QString &motif)
{
    static const QHash<QString, QString> table{{"conges", "Congés"}, {"maladie", "Maladie"},
        {"formation", "Formation"}, {"jour_ferie", "Jour férié"},
        {"fermeture_exceptionnelle", "Fermeture exceptionnelle"}, {"autre", "Autre"}};
    return depuis(table, motif);
}

// Works in whole cents to avoid rounding: 1205 gives 12 and 5, and the padding turns the 5 into
// 05, hence "12,05 €". The remainder of a negative amount is negative too, so qAbs keeps a second
// minus sign out of the cents.
QString Libelles::prix(qint64 centimes)
{
    const qint64 euros = centimes / 100;
    const qint64 reste = qAbs(centimes % 100);
    return QString::number(euros) + u',' + QString::number(reste).rightJustified(2, u'0')
        + QStringLiteral(" €");
}

// Keeps the digits, then groups them in pairs if there are exactly ten. Anything else, such as a
// foreign or incomplete number, is returned exactly as received.
QString Libelles::telephone(const QString &numero)
{
    QString chiffres;
    for (const QChar c : numero) {
        if (c.isDigit())
            chiffres += c;
    }
    // The country code is replaced only after a leading plus: "+33 6 12 34 56 78" gives
    // 33612345678, then 0612345678. Without the plus, those eleven digits would fail the length
    // test.
    if (numero.trimmed().startsWith(u'+') && chiffres.startsWith(QLatin1String("33")))
        chiffres = u'0' + chiffres.mid(2);
    if (chiffres.size() != 10)
        return numero;
    QString forme;
    for (int i = 0; i < 10; i += 2) {
        if (!forme.isEmpty())
            forme += u' ';
        forme += chiffres.mid(i, 2);
    }
    return forme;
}

} // namespace standin
