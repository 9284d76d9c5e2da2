#pragma once

// Included before every test source. The tests of one folder share one executable: QTEST_MAIN,
// QTEST_GUILESS_MAIN and QTEST_APPLESS_MAIN no longer define main() but register the test under the
// name of its file, with the same body (the same application kind, the same qExec). The shared main runs the
// test named by its first argument.

#include <QtTest/qtest.h>

namespace groupe_tests {
using Lanceur = int (*)(int argc, char **argv);
// `fichier`: the path of the test's source; the test is named after the file, without folder or suffix.
int enregistrer(const char *fichier, Lanceur lanceur);
} // namespace groupe_tests

// The names are numbered, so that several tests compiled in one unit (the CI build groups a folder's
// files) do not define the same function twice. Only QtTest's public API is used: the application
// object is the one QtTest's own main would make for the libraries the test links.
#define BELVANE_GROUPE_NOM2(nom, n) nom##n
#define BELVANE_GROUPE_NOM(nom, n) BELVANE_GROUPE_NOM2(nom, n)
#define BELVANE_GROUPE_TEST(n, TestObject, application)                                                      \
    static int BELVANE_GROUPE_NOM(belvaneLancerTest, n)(int argc, char *argv[])                              \
    {                                                                                                        \
        application                                                                                          \
        TestObject tc;                                                                                       \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }                                                                                                        \
    [[maybe_unused]] static const int BELVANE_GROUPE_NOM(belvaneTestEnregistre, n)                           \
        = groupe_tests::enregistrer(__FILE__, &BELVANE_GROUPE_NOM(belvaneLancerTest, n));

#if defined(QT_WIDGETS_LIB)
#include <QApplication>
#define BELVANE_GROUPE_APPLICATION                                                                           \
    QApplication app(argc, argv);                                                                            \
    app.setAttribute(Qt::AA_Use96Dpi, true);
#elif defined(QT_GUI_LIB)
#include <QGuiApplication>
#define BELVANE_GROUPE_APPLICATION                                                                           \
    QGuiApplication app(argc, argv);                                                                         \
    app.setAttribute(Qt::AA_Use96Dpi, true);
#else
#define BELVANE_GROUPE_APPLICATION QCoreApplication app(argc, argv);
#endif

#undef QTEST_MAIN
#undef QTEST_GUILESS_MAIN
#undef QTEST_APPLESS_MAIN
#define QTEST_MAIN(TestObject) BELVANE_GROUPE_TEST(__COUNTER__, TestObject, BELVANE_GROUPE_APPLICATION)
#define QTEST_GUILESS_MAIN(TestObject)                                                                       \
    BELVANE_GROUPE_TEST(__COUNTER__, TestObject, QCoreApplication app(argc, argv);)
#define QTEST_APPLESS_MAIN(TestObject) BELVANE_GROUPE_TEST(__COUNTER__, TestObject, )
