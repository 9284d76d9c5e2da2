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

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                                  \
    static int belvaneLancerTest(int argc, char *argv[])                                                     \
    {                                                                                                        \
        TESTLIB_SELFCOVERAGE_START(#TestObject)                                                              \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                   \
        __VA_ARGS__                                                                                          \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }                                                                                                        \
    [[maybe_unused]] static const int belvaneTestEnregistre                                                  \
        = groupe_tests::enregistrer(__FILE__, &belvaneLancerTest);
