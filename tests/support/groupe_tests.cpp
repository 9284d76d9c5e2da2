#include "groupe_tests.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {
std::map<std::string, groupe_tests::Lanceur> &tests()
{
    static std::map<std::string, groupe_tests::Lanceur> inscrits;
    return inscrits;
}

int lancer(const std::string &nom, groupe_tests::Lanceur lanceur, int argc, char **argv)
{
    // As when each test was its own executable: the default application name (settings, data
    // folders) is the test's, so two tests of one folder run side by side never share files.
    QCoreApplication::setApplicationName(QString::fromStdString(nom));
    return lanceur(argc, argv);
}
} // namespace

int groupe_tests::enregistrer(const char *fichier, Lanceur lanceur)
{
    std::string nom = fichier;
    nom.erase(0, nom.find_last_of("/\\") + 1);
    if (const auto point = nom.find('.'); point != std::string::npos)
        nom.erase(point);
    tests().emplace(nom, lanceur);
    return 0;
}

// <executable> <test> [QtTest arguments]: runs that test; --tests lists them; without a test name,
// runs each in turn.
int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--tests") == 0) {
        for (const auto &[nom, lanceur] : tests())
            std::printf("%s\n", nom.c_str());
        return 0;
    }
    if (argc >= 2 && argv[1][0] != '-') {
        const auto test = tests().find(argv[1]);
        if (test == tests().end()) {
            std::fprintf(stderr, "%s: no test named %s (--tests lists them)\n", argv[0], argv[1]);
            return 2;
        }
        argv[1] = argv[0];
        return lancer(test->first, test->second, argc - 1, argv + 1);
    }
    int echecs = 0;
    for (const auto &[nom, lanceur] : tests())
        echecs += lancer(nom, lanceur, argc, argv) != 0;
    return echecs;
}
