#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace standin {

// A zip archive written in memory, entries stored without compression, with Unix permissions so that
// an executable stays executable once extracted.
class ArchiveZip {
public:
    void ajouterDossier(const QString &chemin);
    void ajouterFichier(const QString &chemin, const QByteArray &contenu, int permissions);
    QByteArray octets() const;

    static quint32 crc32(const QByteArray &donnees);

private:
    struct Entree {
        QByteArray nom;
        QByteArray contenu;
        quint32 crc = 0;
        quint32 attributs = 0;
        quint32 position = 0;
    };
    QList<Entree> m_entrees;
};

} // namespace standin
