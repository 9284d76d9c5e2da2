/*
 * Collects folders and files, then writes them as one zip archive in memory. Adding an entry fixes
 * its name, checksum and attributes; octets then writes each entry with its header, followed by a
 * directory that repeats the headers with their positions, and a closing record that locates the
 * directory. Integers are written low byte first through ecrire16 and ecrire32. Entries keep the
 * order in which they were added.
 */
#include "archive_zip.h"

#include <array>

namespace standin {

namespace {

void ecrire16(QByteArray &sortie, quint32 valeur)
{
    sortie.append(char(valeur & 0xff));
    sortie.append(char((valeur >> 8) & 0xff));
}

void ecrire32(QByteArray &sortie, quint32 valeur)
{
    ecrire16(sortie, valeur & 0xffff);
    ecrire16(sortie, valeur >> 16);
}

// 1 January 2024, 12:00, in MS-DOS form: a fixed date keeps the archive the same from run to run.
constexpr quint32 heureDos = 12u << 11;
// The year counts from 1980: 44 << 9 is 22528, plus 32 for January and 1 for the day, so 22561.
constexpr quint32 dateDos = ((2024u - 1980u) << 9) | (1u << 5) | 1u;

} // namespace

// Takes one byte at a time: the low byte of the running value, mixed with the data byte, picks a
// table entry that stands for eight single-bit steps. Empty data gives 0.
quint32 ArchiveZip::crc32(const QByteArray &donnees)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> valeurs{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            valeurs[i] = c;
        }
        return valeurs;
    }();
    quint32 crc = 0xffffffffu;
    for (const char octet : donnees)
        crc = table[(crc ^ static_cast<quint8>(octet)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

void ArchiveZip::ajouterDossier(const QString &chemin)
{
    Entree entree;
    entree.nom = chemin.toUtf8();
    // A final slash is what marks an entry as a folder.
    if (!entree.nom.endsWith('/'))
        entree.nom += '/';
    // The Unix mode goes in the high half and the MS-DOS folder flag in the low one: 0x41ed0010.
    entree.attributs = ((040000u | 0755u) << 16) | 0x10u;
    m_entrees.append(entree);
}

void ArchiveZip::ajouterFichier(const QString &chemin, const QByteArray &contenu, int permissions)
{
    Entree entree;
    entree.nom = chemin.toUtf8();
    entree.contenu = contenu;
    entree.crc = crc32(contenu);
    // Only the nine permission bits are kept; 0755 gives 0x81ed0000.
    entree.attributs = (0100000u | quint32(permissions & 0777)) << 16;
    m_entrees.append(entree);
}

QByteArray ArchiveZip::octets() const
{
    QByteArray sortie;
    // A copy, because positions are filled in while writing and this method is const.
    QList<Entree> entrees = m_entrees;
    for (Entree &entree : entrees) {
        // The header takes 30 bytes: after a first folder named "a/", the next entry is at
        // position 32.
        entree.position = quint32(sortie.size());
        ecrire32(sortie, 0x04034b50u);
        ecrire16(sortie, 20); // version needed
        ecrire16(sortie, 0x0800); // names in UTF-8
        ecrire16(sortie, 0); // stored
        ecrire16(sortie, heureDos);
        ecrire16(sortie, dateDos);
        ecrire32(sortie, entree.crc);
        // Written twice, as compressed and plain size, which are equal for stored data.
        ecrire32(sortie, quint32(entree.contenu.size()));
        ecrire32(sortie, quint32(entree.contenu.size()));
        ecrire16(sortie, quint32(entree.nom.size()));
        ecrire16(sortie, 0);
        sortie += entree.nom;
        sortie += entree.contenu;
    }
    const quint32 debutRepertoire = quint32(sortie.size());
    for (const Entree &entree : entrees) {
        ecrire32(sortie, 0x02014b50u);
        ecrire16(sortie, (3u << 8) | 20u); // made by Unix, so that the permissions are read
        ecrire16(sortie, 20);
        ecrire16(sortie, 0x0800);
        ecrire16(sortie, 0);
        ecrire16(sortie, heureDos);
        ecrire16(sortie, dateDos);
        ecrire32(sortie, entree.crc);
        ecrire32(sortie, quint32(entree.contenu.size()));
        ecrire32(sortie, quint32(entree.contenu.size()));
        ecrire16(sortie, quint32(entree.nom.size()));
        ecrire16(sortie, 0); // extra
        ecrire16(sortie, 0); // comment
        ecrire16(sortie, 0); // disk
        ecrire16(sortie, 0); // internal attributes
        ecrire32(sortie, entree.attributs);
        ecrire32(sortie, entree.position);
        sortie += entree.nom;
    }
    // Measured before the closing record is added, which must not count in the directory's size.
    const quint32 tailleRepertoire = quint32(sortie.size()) - debutRepertoire;
    ecrire32(sortie, 0x06054b50u);
    ecrire16(sortie, 0);
    ecrire16(sortie, 0);
    ecrire16(sortie, quint32(entrees.size()));
    ecrire16(sortie, quint32(entrees.size()));
    ecrire32(sortie, tailleRepertoire);
    ecrire32(sortie, debutRepertoire);
    ecrire16(sortie, 0);
    return sortie;
}

} // namespace standin
