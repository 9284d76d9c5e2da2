/*
 * Keeps institutes, staff accounts, tokens and attempt counts in memory, and announces changes by
 * a signal. Institutes and accounts draw their ids from one counter and sit in maps that do not
 * move their elements, so pointers handed out stay valid while others are added. A token is kept
 * only as a hash leading to an account id. A deleted account stays in its map with a mark that the
 * lookups by e-mail, institute and token test. Times come from the clock given at construction, so
 * dates and attempt windows follow it.
 */
#include "store.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace standin {

namespace {

QByteArray octetsAleatoires(int taille)
{
    // The buffer starts unset, so the loop must fill every position; bounded(256) gives 0 to 255.
    QByteArray octets(taille, Qt::Uninitialized);
    QRandomGenerator *source = QRandomGenerator::system();
    for (int i = 0; i < taille; ++i)
        octets[i] = static_cast<char>(source->bounded(256));
    return octets;
}

// The alphabet must not be empty, since bounded needs a positive limit.
QString texteAleatoire(int taille, QStringView alphabet)
{
    QString texte;
    for (int i = 0; i < taille; ++i)
        texte += alphabet[QRandomGenerator::system()->bounded(int(alphabet.size()))];
    return texte;
}

// The same password and salt give the same 32 bytes, which is what a check relies on. Changing the
// hash, the rounds or the length makes the derivations already stored stop matching.
QByteArray deriver(const QString &motDePasse, const QByteArray &sel)
{
    return QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, motDePasse.toUtf8(), sel, 10000, 32);
}

} // namespace

// The signing secret is drawn for each Store, so a signature from one is not accepted by another.
Store::Store(Horloge horloge, QObject *parent)
    : QObject(parent)
    , m_horloge(std::move(horloge))
    , m_signature(QStringLiteral("belvane-standin"), octetsAleatoires(32))
{ }

Store::~Store() = default;

QDateTime Store::maintenant() const
{
    return m_horloge().toUTC();
}

// The local date, unlike maintenant: at 23:30 UTC, a machine two hours ahead is already on the
// next day.
QDate Store::aujourdhui() const
{
    return m_horloge().toLocalTime().date();
}

qint64 Store::nouvelId()
{
    return m_prochainId++;
}

Institut &Store::creerInstitut(const QString &nom)
{
    auto institut = std::make_unique<Institut>();
    institut->id = nouvelId();
    institut->nom = nom;
    // Drawn again while an institute has the code. The new one is not in the map yet, so it cannot
    // match itself.
    do {
        institut->code = texteAleatoire(6, u"ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    } while (institutParCode(institut->code));
    // Taken before the move empties the pointer; the object itself stays at the same place.
    Institut &reference = *institut;
    m_instituts.emplace(institut->id, std::move(institut));
    return reference;
}

Institut *Store::institut(qint64 id)
{
    const auto it = m_instituts.find(id);
    return it == m_instituts.end() ? nullptr : it->second.get();
}

Institut *Store::institutParCode(const QString &code)
{
    const QString cherche = code.trimmed();
    for (auto &entree : m_instituts) {
        if (entree.second->code.compare(cherche, Qt::CaseInsensitive) == 0)
            return entree.second.get();
    }
    return nullptr;
}

QList<Institut *> Store::instituts()
{
    QList<Institut *> liste;
    for (auto &entree : m_instituts)
        liste.append(entree.second.get());
    return liste;
}

void Store::supprimerInstitut(qint64 id)
{
    // Accounts are marked and not erased, so the iteration stays valid.
    for (auto &entree : m_utilisateurs) {
        if (entree.second.institutId == id && !entree.second.supprime)
            supprimerUtilisateur(entree.second);
    }
    m_instituts.erase(id);
}

Utilisateur &Store::creerUtilisateur(qint64 institutId, const QString &prenom, const QString &nom,
    const QString &email, const QString &role, const QString &motDePasse)
{
    Utilisateur utilisateur;
    utilisateur.id = nouvelId();
    utilisateur.institutId = institutId;
    utilisateur.prenom = prenom;
    utilisateur.nom = nom;
    utilisateur.email = email;
    utilisateur.role = role;
    definirMotDePasse(utilisateur, motDePasse);
    return m_utilisateurs.emplace(utilisateur.id, utilisateur).first->second;
}

// Also returns deleted accounts: a caller that must not see them tests supprime, as
// utilisateurParJeton does.
Utilisateur *Store::utilisateur(qint64 id)
{
    const auto it = m_utilisateurs.find(id);
    return it == m_utilisateurs.end() ? nullptr : &it->second;
}

Utilisateur *Store::utilisateurParEmail(const QString &email)
{
    const QString cherche = email.trimmed();
    for (auto &entree : m_utilisateurs) {
        if (!entree.second.supprime && entree.second.email.compare(cherche, Qt::CaseInsensitive) == 0)
            return &entree.second;
    }
    return nullptr;
}

QList<Utilisateur *> Store::personnel(qint64 institutId)
{
    QList<Utilisateur *> liste;
    for (auto &entree : m_utilisateurs) {
        if (entree.second.institutId == institutId && !entree.second.supprime)
            liste.append(&entree.second);
    }
    return liste;
}

void Store::definirMotDePasse(Utilisateur &utilisateur, const QString &motDePasse)
{
    // A new salt at each change gives equal passwords different derivations.
    utilisateur.sel = octetsAleatoires(16);
    utilisateur.empreinte = deriver(motDePasse, utilisateur.sel);
}

bool Store::verifierMotDePasse(const Utilisateur &utilisateur, const QString &motDePasse) const
{
    // Deletion empties empreinte, which the loop below would otherwise index out of range.
    if (utilisateur.supprime || utilisateur.empreinte.isEmpty())
        return false;
    const QByteArray calcule = deriver(motDePasse, utilisateur.sel);
    unsigned char difference = 0;
    for (qsizetype i = 0; i < calcule.size(); ++i)
        difference |= static_cast<unsigned char>(calcule[i] ^ utilisateur.empreinte[i]);
    return difference == 0;
}

void Store::supprimerUtilisateur(Utilisateur &utilisateur)
{
    revoquerJetons(utilisateur.id);
    utilisateur.supprime = true;
    utilisateur.isActive = false;
    utilisateur.nom = QStringLiteral("supprimé");
    utilisateur.prenom = QStringLiteral("Compte");
    // The id keeps these replacement addresses distinct, and the former address becomes free for
    // another account.
    utilisateur.email
        = QStringLiteral("supprime-") + QString::number(utilisateur.id) + QStringLiteral("@invalid");
    utilisateur.telephone.reset();
    utilisateur.sel.clear();
    utilisateur.empreinte.clear();
}

QByteArray Store::empreinteJeton(const QByteArray &jeton)
{
    return QCryptographicHash::hash(jeton, QCryptographicHash::Sha256);
}

// The token is the account id, a bar and 40 random characters. It can only be had here, as
// m_jetons holds its hash.
QByteArray Store::emettreJeton(qint64 utilisateurId)
{
    const QByteArray jeton = QByteArray::number(utilisateurId) + '|'
        + texteAleatoire(40, u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").toLatin1();
    m_jetons.insert(empreinteJeton(jeton), utilisateurId);
    return jeton;
}

Utilisateur *Store::utilisateurParJeton(const QByteArray &jeton)
{
    const auto it = m_jetons.constFind(empreinteJeton(jeton));
    if (it == m_jetons.constEnd())
        return nullptr;
    // Deactivating an account does not remove its tokens: they are refused while isActive is false
    // and work again once it is true.
    Utilisateur *trouve = utilisateur(it.value());
    if (!trouve || trouve->supprime || !trouve->isActive)
        return nullptr;
    return trouve;
}

void Store::revoquerJeton(const QByteArray &jeton)
{
    m_jetons.remove(empreinteJeton(jeton));
}

void Store::revoquerJetons(qint64 utilisateurId)
{
    // erase gives the next position, so only the other branch advances.
    for (auto it = m_jetons.begin(); it != m_jetons.end();) {
        if (it.value() == utilisateurId)
            it = m_jetons.erase(it);
        else
            ++it;
    }
}

// Drops the attempts older than the window, then counts the rest. It records nothing: the caller
// adds an attempt with noterTentative. With a maximum of 5, five recent attempts already give
// true.
bool Store::limiteAtteinte(const QString &cle, int maximum, int fenetreSecondes)
{
    QList<QDateTime> &instants = m_tentatives[cle];
    const QDateTime limite = maintenant().addSecs(-fenetreSecondes);
    instants.removeIf([&](const QDateTime &instant) { return instant < limite; });
    return instants.size() >= maximum;
}

void Store::noterTentative(const QString &cle)
{
    m_tentatives[cle].append(maintenant());
}

void Store::oublierTentatives(const QString &cle)
{
    m_tentatives.remove(cle);
}

void Store::publier(
    qint64 institutId, const QString &evenement, const QJsonObject &donnees, const QString &socketExclu)
{
    // An unknown id publishes nothing, so the end of an institute has to be announced before
    // supprimerInstitut.
    if (Institut *cible = institut(institutId))
        emit evenementPublie(cible->canal(), evenement, donnees, socketExclu);
}

} // namespace standin
