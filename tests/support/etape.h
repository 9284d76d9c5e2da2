#pragma once

// A helper that checks what it does with QVERIFY leaves only itself when a check fails: the case
// would go on from a step that did not hold, towards a null pointer. ETAPE runs the helper and
// ends the calling case there.
//
//     ETAPE(verifierPeriode(QStringLiteral("année")));

#include <QTest>

#define ETAPE(...)                                                                                           \
    do {                                                                                                     \
        __VA_ARGS__;                                                                                         \
        if (QTest::currentTestFailed())                                                                      \
            return;                                                                                          \
    } while (false)
