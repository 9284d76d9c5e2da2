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
// files) do not define the same function twice.
#define BELVANE_GROUPE_NOM2(nom, n) nom##n
#define BELVANE_GROUPE_NOM(nom, n) BELVANE_GROUPE_NOM2(nom, n)
#define BELVANE_GROUPE_TEST(n, TestObject, ...)                                                              \
    static int BELVANE_GROUPE_NOM(belvaneLancerTest, n)(int argc, char *argv[])                              \
    {                                                                                                        \
        TESTLIB_SELFCOVERAGE_START(#TestObject)                                                              \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                   \
        __VA_ARGS__                                                                                          \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }                                                                                                        \
    [[maybe_unused]] static const int BELVANE_GROUPE_NOM(belvaneTestEnregistre, n)                           \
        = groupe_tests::enregistrer(__FILE__, &BELVANE_GROUPE_NOM(belvaneLancerTest, n));

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...) BELVANE_GROUPE_TEST(__COUNTER__, TestObject, __VA_ARGS__)
