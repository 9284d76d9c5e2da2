#pragma once

// Answers of the back end for the tests of the appointment data layer.

#include <QByteArray>

namespace fixtures {

// One appointment as the back end sends it, with the given id and status.
inline QByteArray rendezVous(int id, const char *statut = "reserve")
{
    return QByteArray(R"({"id": )") + QByteArray::number(id)
        + QByteArray(R"(, "debut": "2025-03-10T08:30:00Z", "fin": "2025-03-10T09:30:00Z", "statut": ")")
        + statut
        + QByteArray(
            R"(", "statut_libelle": "Libellé", "client": {"id": 4, "nom": "Morel", "prenom": "Camille"},)"
            R"( "prestation": {"id": 9, "nom": "Massage"}, "praticien": null, "prix_base": 5000,)"
            R"( "remise_pourcentage": 0, "prix_final": 5000, "montant_encaisse": 500,)"
            R"( "reste_a_payer": 4500, "remarque": null})");
}

inline QByteArray data(const QByteArray &payload)
{
    return QByteArray(R"({"data": )") + payload + '}';
}

inline QByteArray liste(std::initializer_list<QByteArray> elements)
{
    QByteArray out = "[";
    for (const QByteArray &e : elements) {
        if (out.size() > 1)
            out += ", ";
        out += e;
    }
    return out + ']';
}

} // namespace fixtures
