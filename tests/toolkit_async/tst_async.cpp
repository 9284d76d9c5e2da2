/*
 * Checks that launched coroutines keep their captures, wait for their delays and hand their errors
 * to the right place, and that timers fire when due. Most tests run on a FakeClock, where time
 * moves only through advance(): launch() runs the body up to its first delay, then advance()
 * resumes it, with no event loop or real waiting. The last test uses the system clock and does
 * need the event loop.
 */
#include "toolkit/async/delay.h"
#include "toolkit/async/launch.h"
#include "toolkit/clock/fake_clock.h"
#include "toolkit/clock/system_clock.h"

#include <QCoreApplication>
#include <QTest>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {

struct Boom : std::runtime_error {
    Boom()
        : std::runtime_error("boom")
    { }
};

// Sets a flag when the last copy goes: shows whether a lambda's captures are still alive.
struct AliveFlag {
    // The pointer does not own the bool: its deleter only writes false, once the last copy is
    // gone. The bool must therefore outlive all copies of the flag.
    explicit AliveFlag(bool *alive)
        : alive(alive, [](bool *a) { *a = false; })
    {
        *alive = true;
    }
    std::shared_ptr<bool> alive;
};

// Collects what reaches the unhandled-error handler during one test.
class UnhandledErrors {
public:
    UnhandledErrors()
    {
        // The handler is global and captures this, so the destructor has to put the previous one
        // back before messages is destroyed. Instances must be nested, not overlapped, for the
        // right handler to return.
        previous_ = toolkit::setUnhandledErrorHandler(
            [this](std::exception_ptr e) { messages << toolkit::describeError(e); });
    }
    ~UnhandledErrors() { toolkit::setUnhandledErrorHandler(previous_); }
    QStringList messages;

private:
    toolkit::UnhandledErrorHandler previous_;
};

} // namespace

class TestAsync : public QObject {
    Q_OBJECT

private slots:
    void launchNeverLetsAnErrorOut_data()
    {
        QTest::addColumn<bool>("afterAwait");
        QTest::addColumn<bool>("withHandler");
        QTest::addColumn<bool>("standardError");
        // Without a wait the exception is thrown while launch() is still on the stack; with one,
        // it is thrown from inside advance().
        QTest::newRow("at once, reported") << false << false << true;
        QTest::newRow("after a wait, reported") << true << false << true;
        QTest::newRow("after a wait, to the handler") << true << true << true;
        QTest::newRow("not a std::exception") << true << false << false;
    }
    void launchNeverLetsAnErrorOut()
    {
        QFETCH(bool, afterAwait);
        QFETCH(bool, withHandler);
        QFETCH(bool, standardError);
        UnhandledErrors unhandled;
        toolkit::FakeClock clock;
        QStringList handled;

        // Left empty unless the row asks for a handler; an empty callback sends the error to the
        // unhandled-error handler.
        toolkit::ErrorCallback onError;
        if (withHandler)
            onError = [&](std::exception_ptr e) { handled << toolkit::describeError(e); };
        toolkit::launch(
            [&clock, afterAwait, standardError]() -> QCoro::Task<void> {
                if (afterAwait)
                    co_await toolkit::delay(clock, 10ms);
                if (standardError)
                    throw Boom();
                // An int is not caught by a catch of std::exception, so this checks the fallback
                // text.
                throw 42;
            },
            onError);
        clock.advance(10ms);

        const QStringList expected{standardError
                ? QStringLiteral("boom")
                : QStringLiteral("(an exception that is not a std::exception)")};
        // The error must reach exactly one of the two places: with a handler, handled holds "boom"
        // and unhandled.messages stays empty.
        QCOMPARE(withHandler ? handled : unhandled.messages, expected);
        QCOMPARE(withHandler ? unhandled.messages : handled, QStringList());
    }

    void launchKeepsTheCapturesAlive()
    {
        toolkit::FakeClock clock;
        bool alive = false;
        bool sawAlive = false;
        {
            AliveFlag flag(&alive);
            toolkit::launch([flag, &clock, &sawAlive]() -> QCoro::Task<void> {
                co_await toolkit::delay(clock, 5ms);
                // Read after the wait on purpose: a coroutine lambda reaches its captures through
                // the closure object, which would be dangling here if launch() had not kept a
                // copy.
                sawAlive = *flag.alive;
            });
        }
        QVERIFY(alive); // the caller's lambda is gone, its copy waits with the coroutine
        clock.advance(5ms);
        QVERIFY(sawAlive);
        QVERIFY(!alive); // released when the coroutine ended
    }

    void launchForAnObjectThatGoes()
    {
        UnhandledErrors unhandled;
        toolkit::FakeClock clock;
        auto widget = std::make_unique<QObject>();
        bool touched = false;
        bool handlerCalled = false;
        // With an object given, the body gets a QPointer that turns null when the object dies. The
        // coroutine itself is not cancelled, so it has to test the pointer again after a wait.
        toolkit::launch(
            widget.get(),
            [&](QPointer<QObject> self) -> QCoro::Task<void> {
                co_await toolkit::delay(clock, 1ms);
                if (self)
                    touched = true;
                throw Boom();
            },
            [&](std::exception_ptr) { handlerCalled = true; });
        // Destroyed while the coroutine is suspended in its delay, so the rest of the body runs
        // without the object.
        widget.reset();
        clock.advance(1ms);
        QVERIFY(!touched);
        QVERIFY(!handlerCalled); // the object that would show it is gone
        // The error is not lost with the object: it goes to the unhandled-error handler instead of
        // the callback.
        QCOMPARE(unhandled.messages, QStringList{"boom"});
    }

    void delayWaitsForItsDuration()
    {
        toolkit::FakeClock clock;
        bool done = false;
        toolkit::launch([&]() -> QCoro::Task<void> {
            co_await toolkit::delay(clock, 300ms);
            done = true;
        });
        clock.advance(299ms);
        QVERIFY(!done);
        clock.advance(1ms);
        QVERIFY(done);
    }

    void fakeClockFiresInOrderAtTheirTime()
    {
        const QDateTime start(QDate(2024, 3, 30), QTime(23, 59));
        toolkit::FakeClock clock(start);
        QStringList fired;
        // Declared together before the callbacks, since the one of early refers both to chained,
        // created after it, and to early itself.
        std::unique_ptr<toolkit::Timer> late, early, chained, stopped;
        late = clock.createTimer([&] { fired << "late@" + QString::number(start.msecsTo(clock.now())); });
        early = clock.createTimer([&] {
            fired << "early@" + QString::number(start.msecsTo(clock.now()));
            // Started at 100 ms for 50 ms, so due at 150, before the 250 that advance() is heading
            // for. During a callback now() is the due time of the timer, not the end of the
            // advance.
            chained->start(50ms); // falls due inside the same advance
            early.reset(); // a timer may be destroyed by its own callback
        });
        chained
            = clock.createTimer([&] { fired << "chained@" + QString::number(start.msecsTo(clock.now())); });
        stopped = clock.createTimer([&] { fired << "stopped"; });
        late->start(300ms);
        early->start(100ms);
        stopped->start(200ms);
        stopped->stop();

        clock.advance(250ms);
        QCOMPARE(fired, (QStringList{"early@100", "chained@150"}));
        QCOMPARE(clock.now(), start.addMSecs(250));
        // late is due at 300 and the clock stands at 250, which leaves 50 ms.
        QCOMPARE(clock.nextTimeout(), std::optional(50ms));
        clock.advance(50ms);
        QCOMPARE(fired.last(), QString("late@300"));
        // Timers fire once: those that fired no longer count, nor do the stopped and the destroyed
        // one.
        QCOMPARE(clock.activeTimerCount(), 0);
    }

    void systemTimerFires()
    {
        bool fired = false;
        auto timer = toolkit::Clock::system().createTimer([&] { fired = true; });
        // Even a zero delay needs a turn of the event loop, so the timer is still active on the
        // next line.
        timer->start(0ms);
        QVERIFY(timer->isActive());
        QTRY_VERIFY(fired);
        QVERIFY(!timer->isActive());
    }
};

QTEST_GUILESS_MAIN(TestAsync)
#include "tst_async.moc"
