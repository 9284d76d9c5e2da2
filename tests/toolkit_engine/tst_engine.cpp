/*
 * Loads the test application into a real Engine and checks when the window may show: once the
 * entry has returned, when a deferred first frame is allowed or its deadline passes, or at once on
 * failure. The entry's behaviour is chosen through an environment variable, and signal spies count
 * what the engine emits.
 */
#include "toolkit/engine/engine.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using toolkit::Engine;

class TestEngine : public QObject {
    Q_OBJECT
private slots:
    void windowShowsOnceTheEntryHasReturned();
    void deferredFirstFrameWaitsUntilAllowed();
    void deferredFirstFrameShowsPastTheDeadline();
    void failureShowsAtOnce();

private:
    // Call it before the Engine is built: the entry reads the variable when it runs.
    static void useMode(const char *mode) { qputenv("BELVANE_ENGINE_TEST_MODE", mode); }
};

void TestEngine::windowShowsOnceTheEntryHasReturned()
{
    useMode("plain");
    Engine engine(QStringLiteral(ENGINE_TEST_APP));
    QSignalSpy started(&engine, &Engine::started);
    QSignalSpy ready(&engine, &Engine::readyToShow);
    QVERIFY(!engine.isReadyToShow());
    QVERIFY(started.wait());
    QCOMPARE(ready.count(), 1);
    QVERIFY(engine.isReadyToShow());
}

void TestEngine::deferredFirstFrameWaitsUntilAllowed()
{
    useMode("defer");
    Engine engine(QStringLiteral(ENGINE_TEST_APP));
    QSignalSpy started(&engine, &Engine::started);
    QSignalSpy ready(&engine, &Engine::readyToShow);
    QVERIFY(started.wait());
    QTest::qWait(50);
    QCOMPARE(ready.count(), 0);

    // The signal is expected inside this call, as no event loop runs before the count is checked.
    engine.allowFirstFrame();
    QCOMPARE(ready.count(), 1);
    // Allowing again, or the deadline passing, shows nothing more.
    engine.allowFirstFrame();
    QTest::qWait(Engine::firstFrameDeadline + 50);
    QCOMPARE(ready.count(), 1);
}

void TestEngine::deferredFirstFrameShowsPastTheDeadline()
{
    useMode("defer");
    Engine engine(QStringLiteral(ENGINE_TEST_APP));
    QSignalSpy started(&engine, &Engine::started);
    QSignalSpy ready(&engine, &Engine::readyToShow);
    QVERIFY(started.wait());
    QElapsedTimer depuis;
    depuis.start();
    QVERIFY(ready.wait(5000));
    // The stopwatch starts after the started signal has been seen, so the measured wait may fall
    // slightly short of the deadline; 5 ms are allowed for that.
    QVERIFY(depuis.elapsed() >= Engine::firstFrameDeadline - 5);
}

void TestEngine::failureShowsAtOnce()
{
    useMode("fail");
    Engine engine(QStringLiteral(ENGINE_TEST_APP));
    QSignalSpy failed(&engine, &Engine::failed);
    QSignalSpy ready(&engine, &Engine::readyToShow);
    QVERIFY(failed.wait());
    QCOMPARE(ready.count(), 1);
    // The entry returns 1 before it sets any content, so the view holds the error widget instead.
    QVERIFY(engine.view()->findChild<QWidget *>(QStringLiteral("engine_error")));
}

QTEST_MAIN(TestEngine)
#include "tst_engine.moc"
