/*
 * Checks how a user is read from an answer of the back end, and how role names convert both ways.
 * One complete answer serves as the base; the table tests change or remove one key of it through
 * modifie, then expect either a default value or MalformedAnswer. Together the rows set out which
 * keys are required and which may be missing.
 */
#include "features/auth/domain/utilisateur.h"

#include "json_cas.h"

using namespace json_cas;
using toolkit::json::MalformedAnswer;

namespace {
const char *const kUtilisateur = R"({"id": 3, "nom": "Roux", "prenom": "Inès", "email": "ines@exemple.fr",
  "telephone": "+33612345678", "role": "admin", "role_libelle": "Administratrice", "is_active": true,
  "institut": {"id": 1, "nom": "Belle Île", "code": "BX42"}})";
}

class TestAuthDomain : public QObject {
    Q_OBJECT
private slots:
    void lecture()
    {
        const Utilisateur u = Utilisateur::fromJson(objet(kUtilisateur));
        QCOMPARE(u.id, 3);
        QCOMPARE(u.nomComplet(), QStringLiteral("Inès Roux"));
        QCOMPARE(u.email, QStringLiteral("ines@exemple.fr"));
        QCOMPARE(u.telephone, QStringLiteral("+33612345678"));
        QCOMPARE(u.role, Role::admin);
        QCOMPARE(u.roleLibelle, QStringLiteral("Administratrice"));
        QVERIFY(u.isActive);
        // QVERIFY leaves the slot when it fails, so the optional is not dereferenced below if no
        // institute was read.
        QVERIFY(u.institut);
        QCOMPARE(u.institut->nom, QStringLiteral("Belle Île"));
        QCOMPARE(u.institut->code, QStringLiteral("BX42"));
    }

    void valeursParDefaut_data()
    {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QByteArray>("valeur");
        // An empty QByteArray stands for a removed key: the slot turns it into the nullptr that
        // makes modifie erase, while the text "null" sets a JSON null.
        QTest::newRow("telephone null, institut absent") << "institut" << QByteArray();
        QTest::newRow("institut null") << "institut" << QByteArray("null");
        QTest::newRow("institut texte") << "institut" << QByteArray(R"("Belle Île")");
    }
    void valeursParDefaut()
    {
        QFETCH(QString, chemin);
        QFETCH(QByteArray, valeur);
        auto o = modifie(objet(kUtilisateur), "telephone", "null");
        const Utilisateur u
            = Utilisateur::fromJson(modifie(o, chemin, valeur.isEmpty() ? nullptr : valeur.constData()));
        QCOMPARE(u.telephone, std::nullopt);
        QVERIFY(!u.institut);
        // An institute without a code is still an institute; only its code is empty.
        QCOMPARE(Utilisateur::fromJson(modifie(objet(kUtilisateur), "institut.code", nullptr)).institut->code,
            std::nullopt);
    }

    void roles_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<Role>("role");
        QTest::newRow("admin") << "admin" << Role::admin;
        QTest::newRow("praticien") << "praticien" << Role::praticien;
        // Names are matched by exact case, and whatever is not recognised becomes praticien, never
        // admin.
        QTest::newRow("autre casse") << "Admin" << Role::praticien;
        QTest::newRow("inconnu") << "gerant" << Role::praticien;
    }
    void roles()
    {
        QFETCH(QString, texte);
        QFETCH(Role, role);
        // The local variable role does not hide the namespace here, since a name before :: is
        // looked up only among namespaces and types.
        QCOMPARE(role::depuisApi(texte), role);
        QCOMPARE(role::depuisApi(role::api(role)), role);
    }

    void lectureMalformee_data()
    {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QByteArray>("valeur");
        for (const char *cle : {"id", "nom", "prenom", "email", "role", "role_libelle", "is_active",
                 "institut.id", "institut.nom"})
            QTest::addRow("%s absent", cle) << QString::fromLatin1(cle) << QByteArray();
        QTest::newRow("id en texte") << "id" << QByteArray(R"("3")");
        QTest::newRow("role nombre") << "role" << QByteArray("1");
        QTest::newRow("actif texte") << "is_active" << QByteArray(R"("oui")");
        QTest::newRow("telephone nombre") << "telephone" << QByteArray("612345678");
        // An institut that is plain text is read as no institute, but once it is an object its
        // fields are checked: a wrong type inside it rejects the whole user.
        QTest::newRow("id d'institut texte") << "institut.id" << QByteArray(R"("1")");
        QTest::newRow("code d'institut nombre") << "institut.code" << QByteArray("42");
    }
    void lectureMalformee()
    {
        QFETCH(QString, chemin);
        QFETCH(QByteArray, valeur);
        const auto o = modifie(objet(kUtilisateur), chemin, valeur.isEmpty() ? nullptr : valeur.constData());
        QVERIFY_THROWS_EXCEPTION(MalformedAnswer, Utilisateur::fromJson(o));
    }
};

QTEST_GUILESS_MAIN(TestAuthDomain)
#include "tst_auth_domain.moc"
