/*
 * Exercises the provider container: building, caching, invalidation, retries, disposal and
 * notification. The test providers fetch from a shared Source, which records the requests in order
 * and leaves them waiting until a test answers or fails them by index. Answers resume the waiting
 * coroutines inside the call, so results can be checked on the next line; disposal is deferred and
 * needs nextTurn(), and retries need the fake clock to advance. Each test row gets a fresh clock,
 * container and Source, but some counters and flags are globals that the tests reset themselves.
 */
#include "toolkit/async/launch.h"
#include "toolkit/clock/fake_clock.h"
#include "toolkit/providers/providers.h"

#include <QCoreApplication>
#include <QTest>

#include <coroutine>
#include <numeric>
#include <stdexcept>

using namespace std::chrono_literals;
using toolkit::AsyncValue;
using toolkit::Ref;
using Show = AsyncValue<QString>::Show;

namespace {

// A result the test hands over when it chooses: a stand-in for a request in flight.
template <class T> class Deferred {
public:
    // A QCoro task starts running when called, so the shared state is copied into the coroutine
    // frame before the first wait. After that the Deferred itself is no longer used and may be
    // destroyed, as happens to the local one in Source::fetch.
    QCoro::Task<T> get()
    {
        auto state = state_;
        co_await Awaiter(state);
        if (state->error)
            std::rethrow_exception(state->error);
        // The value is copied out rather than moved, so several waiters can receive the same
        // answer.
        co_return *state->value;
    }
    void resolve(T value)
    {
        state_->value = std::move(value);
        wake();
    }
    bool settled() const { return state_->value || state_->error; }
    void reject(std::exception_ptr error)
    {
        state_->error = std::move(error);
        wake();
    }

private:
    // Shared by the copies of a Deferred: resolving one copy wakes coroutines that wait through
    // another.
    struct State {
        std::optional<T> value;
        std::exception_ptr error;
        // Handles of the suspended coroutines, which this list does not own; wake() empties it.
        std::vector<std::coroutine_handle<>> waiting;
    };
    struct Awaiter {
        explicit Awaiter(std::shared_ptr<State> state)
            : state(std::move(state))
        { }
        std::shared_ptr<State> state;
        // An answer that is already there lets the coroutine go on without suspending. This is how
        // a fetch can fail while its provider is still building.
        bool await_ready() const { return state->value || state->error; }
        void await_suspend(std::coroutine_handle<> h) { state->waiting.push_back(h); }
        void await_resume() const { }
    };
    void wake()
    {
        // The list is emptied before the first resume, so a coroutine that waits again is not
        // added to the list being walked. A resumed read may also start another fetch, which
        // appends to Source::calls and can move this object; the loop holds its own handles and no
        // longer needs it.
        for (auto h : std::exchange(state_->waiting, {}))
            h.resume();
    }
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

struct Unreachable : std::runtime_error {
    Unreachable()
        : std::runtime_error("unreachable")
    { }
};

// The back end of the test providers: records every fetch and lets the test answer it.
struct Source {
    struct Call {
        int key;
        Deferred<QString> answer;
    };
    // In the order the fetches began, which is how the tests address them: the first fetch is 0,
    // whatever its key.
    QList<Call> calls;
    bool failAtOnce = false;
    // Counts the ended builds of textProvider, through the onDispose callback it registers.
    int disposals = 0;

    QCoro::Task<QString> fetch(int key)
    {
        Deferred<QString> answer;
        // Rejected before get() is called, so the task has already failed when fetch returns.
        if (failAtOnce)
            answer.reject(std::make_exception_ptr(Unreachable()));
        // The recorded copy shares its state with the local one, which dies at the end of this
        // function; answering through the list therefore reaches the waiting task.
        calls.append({key, answer});
        return answer.get();
    }
    void answer(int call, const QString &value) { calls[call].answer.resolve(value); }
    void fail(int call) { calls[call].answer.reject(std::make_exception_ptr(Unreachable())); }
};

// The Source built here is replaced in init() by one the test also holds. Kept for the run, it
// does not go away when the last provider watching it is disposed.
const auto sourceProvider = toolkit::Provider<std::shared_ptr<Source>>(
    [](Ref &) { return std::make_shared<Source>(); }, toolkit::KeepForRun);

// Watching the source makes its invalidation a dependency change for this provider. The callback
// holds the source by value, so it can still count while the container is being destroyed. The ref
// is used before the wait, because by the time the answer comes the build may have ended.
const auto textProvider = toolkit::AsyncFamily<QString, int>([](Ref &ref, int key) -> QCoro::Task<QString> {
    auto source = ref.watch(sourceProvider);
    ref.onDispose([source] { ++source->disposals; });
    co_return co_await source->fetch(key);
});

const auto keptTextProvider = toolkit::AsyncProvider<QString>(
    [](Ref &ref) -> QCoro::Task<QString> {
        auto source = ref.watch(sourceProvider);
        co_return co_await source->fetch(0);
    },
    toolkit::KeepForRun);

struct Profile {
    QString name;
    int visits = 0;
};

class ProfileNotifier : public toolkit::Notifier<Profile> {
public:
    Profile build(Ref &) override { return {QStringLiteral("Ana"), 0}; }
    // Leaves the name alone, so those who watch only the name are not rebuilt. The state is
    // copied, changed and set as a whole; changing the copy alone would tell nobody.
    void visit()
    {
        auto p = state();
        ++p.visits;
        setState(p);
    }
    void rename(const QString &name)
    {
        auto p = state();
        p.name = name;
        setState(p);
    }
};
const auto profileProvider = toolkit::NotifierProvider<ProfileNotifier>();

int greetingBuilds = 0;
// Depends on the name through a selector, so a rename rebuilds it and a visit does not.
const auto greetingProvider = toolkit::Provider<QString>([](Ref &ref) {
    ++greetingBuilds;
    return QStringLiteral("Bonjour ") + ref.watch(profileProvider, [](const Profile &p) { return p.name; });
});

class Counter : public toolkit::Notifier<int> {
public:
    // The family passes its key here, so counterFamily(7) starts at 7, while the plain provider
    // starts at 0.
    explicit Counter(int start = 0)
        : start_(start)
    { }
    int build(Ref &) override { return start_; }
    void set(int value) { setState(value); }

private:
    int start_;
};
const auto counterProvider = toolkit::NotifierProvider<Counter>(toolkit::KeepForRun);
const auto counterFamily = toolkit::NotifierFamily<Counter, int>();

// An asynchronous notifier whose build waits on the source and whose method overrules it.
class Session : public toolkit::AsyncNotifier<QString> {
public:
    // Reads the source without watching it. The answer of this build is dropped if open() has set
    // a state while it was waiting.
    QCoro::Task<QString> build(Ref &ref) override
    {
        auto source = ref.read(sourceProvider);
        co_return co_await source->fetch(99);
    }
    void open(const QString &user) { setState(AsyncValue<QString>::data(user)); }
};
const auto sessionProvider = toolkit::AsyncNotifierProvider<Session>(toolkit::KeepForRun);

// A filter that returns to "everyone" whenever the user of the profile changes, and only then.
class Filter : public toolkit::Notifier<QString> {
public:
    QString build(Ref &ref) override
    {
        // The number of builds lives in the notifier object, which is kept across rebuilds, so it
        // counts them all.
        ++builds;
        // The returned name is not used: the call is there to make the name a dependency. A rename
        // then runs build again and replaces the chosen value.
        ref.watch(profileProvider, [](const Profile &p) { return p.name; });
        return QStringLiteral("everyone");
    }
    void choose(const QString &who) { setState(who); }
    int builds = 0;
};
const auto filterProvider = toolkit::NotifierProvider<Filter>(toolkit::KeepForRun);

// A list that loads further pages through a method, as a paged list does.
class Pages : public toolkit::AsyncNotifier<QStringList> {
public:
    explicit Pages(int key)
        : key_(key)
    { }
    QCoro::Task<QStringList> build(Ref &ref) override
    {
        auto source = ref.read(sourceProvider);
        const QString first = co_await source->fetch(key_);
        co_return QStringList{first};
    }
    QCoro::Task<void> loadMore()
    {
        // Keeps the notifier alive across the wait below, even if the container and the caller
        // have both let go of it.
        auto self = shared_from_this();
        // The state and the source are taken before the wait, while the notifier is known to be
        // mounted; afterwards its provider may be gone.
        const auto current = state();
        auto source = ref().read(sourceProvider);
        const QString next = co_await source->fetch(key_);
        // False once the provider has been disposed. The late page is then dropped, as there is no
        // state left to extend.
        if (!mounted())
            co_return;
        // The new page goes after the list held when loading began: {"p1"} and "p2" give {"p1",
        // "p2"}.
        setState(AsyncValue<QStringList>::data(current.value() + QStringList{next}));
    }

private:
    int key_;
};
const auto pagesProvider = toolkit::AsyncNotifierFamily<Pages, int>();

// Counts the counter's changes heard by its current build.
int heard = 0;
const auto earProvider = toolkit::Provider<int>([](Ref &ref) {
    // The subscription belongs to this build and ends with it; otherwise a rebuild would leave two
    // listeners, and one change would count twice.
    ref.listen(counterProvider, [](int) { ++heard; });
    return 0;
});

// Keeps the Ref of its latest build for the test to use after the build is over.
Ref *lastRef = nullptr;
const auto probeProvider = toolkit::AsyncProvider<QString>([](Ref &ref) -> QCoro::Task<QString> {
    // A plain pointer without ownership, replaced at each build. A test that wants an earlier Ref
    // has to save it before the rebuild.
    lastRef = &ref;
    auto source = ref.watch(sourceProvider);
    co_return co_await source->fetch(50);
});

// A key made of several fields, as the periods of the agenda.
struct Period {
    QDate from;
    QDate to;
    friend bool operator==(const Period &, const Period &) = default;
};
// Has to agree with the equality above: periods with equal fields must hash alike, or the same
// week could end up as two entries and two fetches.
size_t qHash(const Period &p, size_t seed = 0)
{
    return qHashMulti(seed, p.from, p.to);
}

const auto periodProvider
    = toolkit::AsyncFamily<QString, Period>([](Ref &ref, Period p) -> QCoro::Task<QString> {
          auto source = ref.watch(sourceProvider);
          // The length in days serves as the recorded key: Monday to Sunday gives 6, a single day
          // gives 0.
          co_return co_await source->fetch(int(p.from.daysTo(p.to)));
      });

int sumBuilds = 0;
// A set as the key: {1, 2, 3} and {3, 2, 1} are equal and share one entry, whatever order they
// were written in.
const auto sumProvider = toolkit::Family<int, QSet<int>>([](Ref &, const QSet<int> &values) {
    ++sumBuilds;
    return std::accumulate(values.begin(), values.end(), 0);
});

// A small graph where one value reaches another by two roads: `chainEnd` depends on the counter
// through `chainMiddle`, and `chainReader` watches the counter and reads `chainEnd`, as a
// controller that restarts with the session and reads a repository built on it.
const auto chainMiddle = toolkit::Provider<int>(
    [](Ref &ref) { return ref.watch(counterProvider, [](int v) { return v; }) * 10; }, toolkit::KeepForRun);
// Ten times the counter plus one: 0 gives 1, 2 gives 21 and 3 gives 31. A pair such as "2/1" in
// chainSeen would thus reveal a stale end.
const auto chainEnd
    = toolkit::Provider<int>([](Ref &ref) { return ref.watch(chainMiddle) + 1; }, toolkit::KeepForRun);
bool readEndFirst = false;
QStringList chainSeen; // "counter/end" at each build of chainReader
// The end is read and not watched, so a rebuild comes from the counter alone. The two branches
// exist because reading before watching could meet the chain before it has been brought up to
// date.
const auto chainReader = toolkit::Provider<int>([](Ref &ref) {
    int counter = 0;
    int end = 0;
    if (readEndFirst) {
        end = ref.read(chainEnd);
        counter = ref.watch(counterProvider);
    } else {
        counter = ref.watch(counterProvider);
        end = ref.read(chainEnd);
    }
    chainSeen << QStringLiteral("%1/%2").arg(counter).arg(end);
    return end;
});

// Shows what a screen would display, which is not the whole state: a value being refreshed still
// gives "data:". Tests that care check isLoading() apart.
QString describe(const AsyncValue<QString> &v)
{
    return v.when([] { return QStringLiteral("loading"); },
        [](std::exception_ptr) { return QStringLiteral("error"); },
        [](const QString &value) { return QStringLiteral("data:") + value; });
}

// Runs the posted deferred work of the container (auto-dispose happens on the next turn).
void nextTurn()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

class TestProviders : public QObject {
    Q_OBJECT

    std::unique_ptr<toolkit::FakeClock> clock;
    // Declared after the clock, so destroyed before it; the container holds a plain pointer to
    // that clock.
    std::unique_ptr<toolkit::ProviderContainer> container;
    std::shared_ptr<Source> source;

private slots:
    void init()
    {
        clock = std::make_unique<toolkit::FakeClock>();
        container
            = std::make_unique<toolkit::ProviderContainer>(toolkit::ProviderContainer::Options{clock.get()});
        source = std::make_shared<Source>();
        // Has to come before the first read, since a provider already in use can no longer be
        // overridden.
        container->overrideWithValue(sourceProvider, source);
        greetingBuilds = 0;
    }
    void cleanup()
    {
        // The container goes first. While it lived, ending a read could start another, which would
        // append to the list walked below.
        container.reset();
        nextTurn();
        // Let the fetches still waiting end, so that their frames release the source.
        for (auto &call : source->calls) {
            if (!call.answer.settled())
                call.answer.resolve("end");
        }
    }

    // What a watching screen shows after a sequence of events.
    void screenStates_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<QString>("kept");

        // The "kept" column is the value still held in the state, which can differ from what is
        // shown.
        QTest::newRow("first load") << QStringList{} << "loading" << true << "";
        QTest::newRow("value") << QStringList{"answer:a"} << "data:a" << false << "a";
        QTest::newRow("invalidate keeps the value")
            << QStringList{"answer:a", "invalidate"} << "data:a" << true << "a";
        QTest::newRow("new value replaces it")
            << QStringList{"answer:a", "invalidate", "answer:b"} << "data:b" << false << "b";
        QTest::newRow("first load fails") << QStringList{"fail"} << "error" << false << "";
        // The old value is still held, but the error wins on the screen.
        QTest::newRow("error shows over the old value")
            << QStringList{"answer:a", "invalidate", "fail"} << "error" << false << "a";
        QTest::newRow("retry after an error without value shows loading")
            << QStringList{"fail", "invalidate"} << "loading" << true << "";
        // Unlike an invalidation, a changed dependency hides the old value behind the loading
        // state, since that value may belong to something else. It stays available in the state.
        QTest::newRow("dependency change shows loading")
            << QStringList{"answer:a", "dependency"} << "loading" << true << "a";
        QTest::newRow("value after a dependency change")
            << QStringList{"answer:a", "dependency", "answer:c"} << "data:c" << false << "c";
    }
    void screenStates()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, shown);
        QFETCH(bool, loading);
        QFETCH(QString, kept);

        QObject screen;
        QStringList seen;
        auto sub = container->watch(
            textProvider(1), &screen, [&](const AsyncValue<QString> &v) { seen << describe(v); });
        // Answers and failures go to the latest fetch. The prefix "answer:" has seven characters,
        // so mid(7) leaves the value. The clock stands still, so a failure does not lead to a
        // retry here.
        for (const QString &step : steps) {
            if (step.startsWith("answer:"))
                source->answer(int(source->calls.size()) - 1, step.mid(7));
            else if (step == "fail")
                source->fail(int(source->calls.size()) - 1);
            else if (step == "invalidate")
                container->invalidate(textProvider(1));
            else if (step == "dependency")
                container->invalidate(sourceProvider);
        }
        const auto state = container->read(textProvider(1));
        QCOMPARE(describe(state), shown);
        // The callback and a direct read have to agree: a state changed without notification would
        // pass the check above and fail this one.
        QCOMPARE(seen.last(), shown); // the watcher was told
        QCOMPARE(state.isLoading(), loading);
        QCOMPARE(state.valueOrNull() ? *state.valueOrNull() : QString(), kept);
    }

    // Reads hand out the value held, never a copy: every reader, the watchers and the states kept
    // while loading see the same object, and a state taken earlier keeps its value after a new one.
    void readsShareTheValue()
    {
        const QString *seen = nullptr;
        QObject screen;
        // Keeps the address of the last value seen and ignores states without one, such as the
        // first loading state.
        auto sub = container->watch(textProvider(1), &screen,
            [&](const AsyncValue<QString> &v) { seen = v.valueOrNull() ? v.valueOrNull() : seen; });
        source->answer(0, QStringLiteral("a"));
        const auto first = container->read(textProvider(1));
        QVERIFY(first.valueOrNull() != nullptr);
        QCOMPARE(first.valueOrNull(), seen);
        QCOMPARE(container->read(textProvider(1)).valueOrNull(), first.valueOrNull());

        container->invalidate(textProvider(1));
        const auto refreshing = container->read(textProvider(1));
        QVERIFY(refreshing.isRefreshing());
        // Same address while refreshing: the loading state shares the earlier value instead of
        // copying it.
        QCOMPARE(refreshing.valueOrNull(), first.valueOrNull());

        source->answer(1, QStringLiteral("b"));
        QCOMPARE(container->read(textProvider(1)).value(), QStringLiteral("b"));
        // A new answer puts another object in place and does not write into the old one, so states
        // taken earlier still read "a".
        QCOMPARE(first.value(), QStringLiteral("a"));
        QCOMPARE(refreshing.value(), QStringLiteral("a"));
    }

    void errorIsTyped()
    {
        auto sub = container->listen(textProvider(1), [](const auto &) {});
        source->fail(0);
        const auto state = container->read(textProvider(1));
        QVERIFY(state.errorIs<Unreachable>());
        // A base class matches as well as the thrown type itself, while an unrelated branch of the
        // standard exceptions does not.
        QVERIFY(state.errorAs<std::runtime_error>() != nullptr);
        QVERIFY(!state.errorIs<std::logic_error>());
    }

    void wholeFamilyInvalidation()
    {
        QObject screen;
        // Holds the subscriptions for the whole test; dropped at the end of each turn of the loop,
        // they would leave the entries unwatched.
        std::vector<toolkit::Subscription> subs;
        for (int key : {1, 2, 3})
            subs.push_back(container->watch(textProvider(key), &screen, [](const auto &) {}));
        for (int i = 0; i < 3; ++i)
            source->answer(i, QString::number(i));

        // Starts a fourth fetch, index 3, for key 2; it is still waiting when the whole family is
        // invalidated below.
        container->invalidate(textProvider(2));
        QCOMPARE(source->calls.size(), 4);
        QCOMPARE(source->calls.last().key, 2);

        container->invalidate(textProvider);
        // Keys 1 and 3 are read again at once; key 2 waits for its read in flight.
        QCOMPARE(source->calls.size(), 6);
        for (int key : {1, 2, 3}) {
            const auto state = container->read(textProvider(key));
            QVERIFY(state.isRefreshing());
            QCOMPARE(state.show(), Show::Data);
        }
        // The invalidated key's first rebuild was overtaken: its answer is ignored, and read again.
        source->answer(3, "stale");
        // Key 2 was the second fetch, so its first answer was "1"; it stays on screen while the
        // stale answer triggers the seventh fetch.
        QCOMPARE(*container->read(textProvider(2)).valueOrNull(), QString("1"));
        QCOMPARE(source->calls.size(), 7);
        QCOMPARE(source->calls.last().key, 2);
    }

    void recordAndSetKeys()
    {
        const QDate monday(2024, 3, 25);
        QObject screen;
        auto week
            = container->watch(periodProvider({monday, monday.addDays(6)}), &screen, [](const auto &) {});
        auto same = container->watch(
            periodProvider({QDate(2024, 3, 25), QDate(2024, 3, 31)}), &screen, [](const auto &) {});
        auto day = container->watch(periodProvider({monday, monday}), &screen, [](const auto &) {});
        QCOMPARE(source->calls.size(), 2); // equal fields, one entry
        QCOMPARE(source->calls[0].key, 6);

        sumBuilds = 0;
        QCOMPARE(container->read(sumProvider({1, 2, 3})), 6);
        // Subscribed before the next turn, so the entry made by the read above is still there and
        // is not built a second time.
        auto kept = container->listen(sumProvider({1, 2, 3}), [](int) {});
        QCOMPARE(container->read(sumProvider({3, 2, 1})), 6);
        QCOMPARE(sumBuilds, 1);
    }

    void autoDispose_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("watchedAgainBeforeTheTurn");
        QTest::newRow("handle closed") << "close" << false;
        QTest::newRow("context destroyed") << "destroy" << false;
        QTest::newRow("handle closed, watched again") << "close" << true;
        QTest::newRow("context destroyed, watched again") << "destroy" << true;
    }
    void autoDispose()
    {
        QFETCH(QString, how);
        QFETCH(bool, watchedAgainBeforeTheTurn);

        // On the heap, so that the test can destroy it at a chosen moment and end the watch that
        // way.
        auto screen = std::make_unique<QObject>();
        auto sub = container->watch(textProvider(1), screen.get(), [](const auto &) {});
        source->answer(0, "a");

        if (how == "close")
            sub.close();
        else
            screen.reset();
        QCOMPARE(source->disposals, 0); // deferred to the next turn

        QObject other;
        toolkit::Subscription again;
        // Watching again before the deferred disposal runs has to save the entry together with its
        // value; nextTurn() then finds it in use.
        if (watchedAgainBeforeTheTurn)
            again = container->watch(textProvider(1), &other, [](const auto &) {});
        nextTurn();

        if (watchedAgainBeforeTheTurn) {
            QCOMPARE(source->disposals, 0);
            QCOMPARE(source->calls.size(), 1);
            QCOMPARE(describe(container->read(textProvider(1))), QString("data:a"));
        } else {
            QCOMPARE(source->disposals, 1);
            again = container->watch(textProvider(1), &other, [](const auto &) {});
            QCOMPARE(source->calls.size(), 2); // fetched again, from nothing
            QCOMPARE(describe(container->read(textProvider(1))), QString("loading"));
        }
    }

    void keptForTheRun()
    {
        {
            auto sub = container->listen(keptTextProvider, [](const auto &) {});
            source->answer(0, "a");
        }
        // Gives a disposal the chance to run: textProvider would lose its value here, this one
        // keeps it.
        nextTurn();
        QCOMPARE(describe(container->read(keptTextProvider)), QString("data:a"));
        QCOMPARE(source->calls.size(), 1);
    }

    void resultAfterDisposalIsDropped()
    {
        {
            auto sub = container->listen(textProvider(1), [](const auto &) {});
        }
        nextTurn();
        QCOMPARE(source->disposals, 1);
        // Index 0 is the fetch of the disposed entry. The entry made below starts a fetch of its
        // own, still unanswered, and so shows loading.
        source->answer(0, "late"); // must neither crash nor revive the entry
        auto sub = container->listen(textProvider(1), [](const auto &) {});
        QCOMPARE(describe(container->read(textProvider(1))), QString("loading"));
    }

    void retrySchedule()
    {
        source->failAtOnce = true;
        auto sub = container->listen(textProvider(1), [](const auto &) {});
        QCOMPARE(source->calls.size(), 1);
        // The wait doubles from 200 ms up to 6400 ms and then stays there: 200, 400, 800, 1600,
        // 3200, then 6400 five times.
        const QList<int> delays{200, 400, 800, 1600, 3200, 6400, 6400, 6400, 6400, 6400};
        for (int delay : delays) {
            const auto before = source->calls.size();
            QCOMPARE(clock->nextTimeout(), std::optional(std::chrono::milliseconds(delay)));
            // One millisecond short of the delay nothing may happen; the next millisecond brings
            // exactly one more fetch, which fails at once and sets the following timer.
            clock->advance(std::chrono::milliseconds(delay - 1));
            QCOMPARE(source->calls.size(), before);
            clock->advance(1ms);
            QCOMPARE(source->calls.size(), before + 1);
            QCOMPARE(describe(container->read(textProvider(1))), QString("error"));
        }
        QCOMPARE(clock->activeTimerCount(), 0); // ten retries, then it stops
    }

    void retryCancelled_data()
    {
        QTest::addColumn<QString>("by");
        QTest::newRow("invalidate") << "invalidate";
        QTest::newRow("dispose") << "dispose";
        QTest::newRow("success") << "success";
    }
    void retryCancelled()
    {
        QFETCH(QString, by);
        auto sub = container->listen(textProvider(1), [](const auto &) {});
        source->fail(0);
        clock->advance(200ms);
        source->fail(1);
        // Two failures in a row have brought the delay to 400 ms, so a return to 200 ms below
        // proves that the count was reset.
        QCOMPARE(clock->nextTimeout(), std::optional(400ms));

        if (by == "invalidate") {
            // The pending timer goes away at once, since the invalidation has already started
            // fetch 2.
            container->invalidate(textProvider(1));
            QCOMPARE(clock->activeTimerCount(), 0);
            source->fail(2);
            QCOMPARE(clock->nextTimeout(), std::optional(200ms)); // counting starts again
        } else if (by == "dispose") {
            sub.close();
            // Closing the handle is not enough: the timer goes with the entry, which is disposed
            // on the next turn.
            nextTurn();
            QCOMPARE(clock->activeTimerCount(), 0);
        } else {
            // Lets the retry start fetch 2, which succeeds. The next failure is then treated as a
            // first one and waits 200 ms.
            clock->advance(400ms);
            source->answer(2, "ok");
            QCOMPARE(clock->activeTimerCount(), 0);
            container->invalidate(textProvider(1));
            source->fail(3);
            QCOMPARE(clock->nextTimeout(), std::optional(200ms));
        }
    }

    void selectiveWatch()
    {
        auto sub = container->listen(greetingProvider, [](const QString &) {});
        QCOMPARE(container->read(greetingProvider), QString("Bonjour Ana"));
        QCOMPARE(greetingBuilds, 1);

        // Two visits change the profile but not its name, so the greeting stays at one build.
        container->notifier(profileProvider)->visit();
        container->notifier(profileProvider)->visit();
        QCOMPARE(container->read(profileProvider).visits, 2);
        QCOMPARE(greetingBuilds, 1);

        container->notifier(profileProvider)->rename("Bea");
        QCOMPARE(greetingBuilds, 2);
        QCOMPARE(container->read(greetingProvider), QString("Bonjour Bea"));
    }

    void listenerInvalidatesWhileNotified()
    {
        QStringList seen;
        bool invalidated = false;
        auto first = container->listen(textProvider(1), [&](const AsyncValue<QString> &v) {
            // The flag limits this to the first settled value; without it the next answer would
            // invalidate again.
            if (v.hasValue() && !v.isLoading() && !invalidated) {
                invalidated = true;
                container->invalidate(textProvider(1));
                container->invalidate(textProvider(2));
                seen << "invalidated";
            }
        });
        auto second = container->listen(textProvider(1),
            [&](const AsyncValue<QString> &v) { seen << describe(v) + (v.isLoading() ? "+loading" : ""); });
        auto other = container->listen(textProvider(2), [](const auto &) {});
        source->answer(0, "a");

        // The rebuild waits until every listener has had the data, then everyone gets the reload.
        QCOMPARE(seen, (QStringList{"invalidated", "data:a", "data:a+loading"}));
        QCOMPARE(source->calls.size(), 3); // key 1 fetched again; key 2 once its read ends
        QVERIFY(container->read(textProvider(1)).isRefreshing());
        // Index 1 is the first read of key 2, invalidated while in flight. Its end starts the
        // fourth fetch instead of giving a value.
        source->answer(1, "b");
        QCOMPARE(source->calls.size(), 4);
        QCOMPARE(source->calls.last().key, 2);
    }

    void listenersNeverSeeAnOlderState()
    {
        QList<int> seen;
        // Changes the counter from inside its own notification. The listener below comes later in
        // the round, when 1 is already outdated, so it must hear 2, and just once.
        auto bump = container->listen(counterProvider, [&](int v) {
            if (v == 1)
                container->notifier(counterProvider)->set(2);
        });
        auto record = container->listen(counterProvider, [&](int v) { seen << v; });
        container->notifier(counterProvider)->set(1);
        QCOMPARE(seen, QList<int>{2});
        QCOMPARE(container->read(counterProvider), 2);
    }

    // No build and no listener reads a value older than the change that started it, whatever the
    // order in which the graph's subscriptions were made.
    void noReadSeesAValueOlderThanTheChange_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::newRow("rebuild that watches, then reads") << "watch first";
        QTest::newRow("rebuild that reads, then watches") << "read first";
        QTest::newRow("listener made before the graph") << "listener";
    }
    void noReadSeesAValueOlderThanTheChange()
    {
        QFETCH(QString, reader);
        // These globals outlive a row, so they are set again before anything is built.
        chainSeen.clear();
        readEndFirst = reader == "read first";
        toolkit::Subscription subscription;
        if (reader == "listener") {
            subscription = container->listen(counterProvider,
                [&](int counter) { chainSeen << QStringLiteral("%1/%2").arg(counter).arg(container->read(chainEnd)); });
            // Builds the chain after the listener above has subscribed. The listener is therefore
            // told of a change before the chain is, and its read has to bring the chain up to date
            // first.
            QCOMPARE(container->read(chainEnd), 1);
        } else {
            subscription = container->listen(chainReader, [](int) {});
        }

        container->notifier(counterProvider)->set(2);
        container->notifier(counterProvider)->set(3);

        // The provider records its first build, "0/1"; a listener hears changes alone and so
        // starts with "2/21".
        const QStringList expected = reader == "listener" ? QStringList{"2/21", "3/31"}
                                                          : QStringList{"0/1", "2/21", "3/31"};
        QCOMPARE(chainSeen, expected);
    }

    // A value found up to date stays so until something changes: reads that follow do not build.
    void upToDateReadsBuildNothing()
    {
        auto sub = container->listen(greetingProvider, [](const QString &) {});
        container->notifier(profileProvider)->rename("Bea");
        QCOMPARE(greetingBuilds, 2);
        for (int n = 0; n < 3; ++n)
            QCOMPARE(container->read(greetingProvider), QString("Bonjour Bea"));
        QCOMPARE(greetingBuilds, 2);
    }

    void listenerClosesSubscriptionsWhileNotified()
    {
        toolkit::Subscription second;
        int secondCalls = 0;
        // Runs before the second listener's turn in the same round; a subscription closed at that
        // point must no longer be called.
        auto first = container->listen(counterProvider, [&](int) { second.close(); });
        second = container->listen(counterProvider, [&](int) { ++secondCalls; });
        container->notifier(counterProvider)->set(5);
        QCOMPARE(secondCalls, 0);
    }

    void widgetWatchCallsNowAndOnChanges()
    {
        QList<int> seen;
        {
            QObject widget;
            auto sub = container->watch(counterFamily(7), &widget, [&](int v) { seen << v; });
            container->notifier(counterFamily(7))->set(8);
        }
        // watch() calls back at once with the current value, 7, and then on the change; listen()
        // would give 8 alone.
        QCOMPARE(seen, (QList<int>{7, 8}));
    }

    void notifierRebuiltBySelectedDependency()
    {
        auto sub = container->listen(filterProvider, [](const QString &) {});
        auto filter = container->notifier(filterProvider);
        filter->choose("Ana");
        container->notifier(profileProvider)->visit(); // not the selected part
        // The visit replaced the profile without touching its name, so the choice has to survive.
        QCOMPARE(container->read(filterProvider), QString("Ana"));

        container->notifier(profileProvider)->rename("Bea");
        QCOMPARE(container->read(filterProvider), QString("everyone"));
        QCOMPARE(container->notifier(filterProvider), filter); // same object, built again
        // One build for the first use and one for the rename; the visit added none.
        QCOMPARE(filter->builds, 2);
    }

    void notifierMethodOutlivesItsProvider_data()
    {
        QTest::addColumn<bool>("disposedMeanwhile");
        QTest::newRow("still watched") << false;
        QTest::newRow("disposed while loading") << true;
    }
    void notifierMethodOutlivesItsProvider()
    {
        QFETCH(bool, disposedMeanwhile);
        QStringList last;
        auto sub = container->listen(pagesProvider(4), [&](const AsyncValue<QStringList> &v) {
            if (v.hasValue())
                last = v.value();
        });
        source->answer(0, "p1");
        auto pages = container->notifier(pagesProvider(4));
        toolkit::launch([pages]() { return pages->loadMore(); });
        // From here the launched work holds the notifier, not the test. In the second row the
        // container drops it as well, so loadMore() finishes on an object that is no longer
        // mounted.
        pages.reset();
        if (disposedMeanwhile) {
            sub.close();
            nextTurn();
        }
        source->answer(1, "p2");
        QCOMPARE(last, disposedMeanwhile ? QStringList{"p1"} : (QStringList{"p1", "p2"}));
    }

    void overrides()
    {
        // A container of its own, because an override has to be in place before the provider is
        // first read.
        toolkit::ProviderContainer c({clock.get()});
        c.overrideWith(textProvider,
            [](Ref &, int key) -> QCoro::Task<QString> { co_return QStringLiteral("fake %1").arg(key); });
        c.overrideWith(counterProvider, [] { return std::make_shared<Counter>(41); });
        c.overrideWithValue(greetingProvider, QStringLiteral("Salut"));

        QCOMPARE(describe(c.read(textProvider(3))), QString("data:fake 3"));
        QCOMPARE(c.read(counterProvider), 41);
        QCOMPARE(c.read(greetingProvider), QString("Salut"));
        // The greeting was read just above, so its value is already in use and the override is
        // refused.
        QVERIFY_THROWS_EXCEPTION(
            std::logic_error, c.overrideWithValue(greetingProvider, QStringLiteral("too late")));
    }

    void refreshWaitsForTheNewValue()
    {
        auto sub = container->listen(textProvider(1), [](const auto &) {});
        source->answer(0, "a");

        std::optional<QString> refreshed;
        // The task ends with the answer of the new read, not with the value already held. Until
        // then the screen keeps "a".
        auto task = container->refresh(textProvider(1)).then([&](QString v) { refreshed = v; });
        QVERIFY(!refreshed);
        QCOMPARE(describe(container->read(textProvider(1))), QString("data:a"));
        source->answer(1, "b");
        QCOMPARE(refreshed, std::optional<QString>("b"));

        bool failed = false;
        auto failing = container->refresh(textProvider(1))
                           .then([](QString) {}, [&](const std::exception &) { failed = true; });
        // A failed read reaches the caller of refresh() as an exception, besides becoming the
        // state of the provider.
        source->fail(2);
        QVERIFY(failed);
    }

    void refreshKeepsAnUnwatchedProvider()
    {
        std::optional<QString> refreshed;
        auto task = container->refresh(textProvider(5)).then([&](QString v) { refreshed = v; });
        // With no watcher this turn would dispose the entry; the refresh still waiting has to hold
        // it until its answer comes.
        nextTurn();
        QCOMPARE(source->disposals, 0);
        source->answer(0, "x");
        QCOMPARE(refreshed, std::optional<QString>("x"));
    }

    void asyncNotifierStateSetWhileBuilding()
    {
        auto sub = container->listen(sessionProvider, [](const auto &) {});
        // Sets the state while build() is still waiting for its fetch, so the later answer must
        // not replace it.
        container->notifier(sessionProvider)->open("zoe");
        source->answer(0, "from build"); // overruled by the state set meanwhile
        QCOMPARE(describe(container->read(sessionProvider)), QString("data:zoe"));
    }

    void aBuildEndsWithItsInvalidation()
    {
        auto sub = container->listen(probeProvider, [](const auto &) {});
        Ref *first = lastRef;
        QVERIFY(first->isCurrent());
        container->invalidate(probeProvider);
        // The Ref can still be asked after its build has ended, but reading through it throws.
        // Code that resumes after a wait can thus tell that it is out of date.
        QVERIFY(!first->isCurrent());
        QVERIFY_THROWS_EXCEPTION(toolkit::ProviderDisposed, first->read(counterProvider));
        // The next build starts when the dropped one's read has ended.
        source->answer(int(source->calls.size()) - 1, "dropped");
        QVERIFY(lastRef != first);
        QVERIFY(lastRef->isCurrent());

        auto text = container->listen(textProvider(1), [](const auto &) {});
        container->invalidate(textProvider(1));
        // The rebuild waits for the read in flight, but the old build is cleaned up right away.
        QCOMPARE(source->disposals, 1); // the first build's onDispose ran at the invalidation
    }

    // Invalidations that come while a watched value is being read cost one more read, started
    // when that read ends; its result, older than the last invalidation, is never shown.
    void invalidationsDuringAReadCostOneMoreRead_data()
    {
        QTest::addColumn<bool>("firstReadFails");
        QTest::newRow("first read answers") << false;
        QTest::newRow("first read fails") << true;
    }
    void invalidationsDuringAReadCostOneMoreRead()
    {
        QFETCH(bool, firstReadFails);
        QObject screen;
        QStringList seen;
        auto sub = container->watch(
            textProvider(1), &screen, [&](const AsyncValue<QString> &v) { seen << describe(v); });
        source->answer(0, "a");
        container->invalidate(textProvider(1));
        QCOMPARE(source->calls.size(), 2);

        for (int i = 0; i < 300; ++i)
            container->invalidate(textProvider(1));
        QCOMPARE(source->calls.size(), 2);
        // One disposal when "a" was invalidated, one at the first turn of the loop; the other 299
        // invalidations find no running build to end.
        QCOMPARE(source->disposals, 2); // the dropped build ended at the first of them
        if (firstReadFails)
            source->fail(1);
        else
            source->answer(1, "older than the last change");
        QCOMPARE(source->calls.size(), 3);
        QCOMPARE(describe(container->read(textProvider(1))), QString("data:a"));
        QVERIFY(container->read(textProvider(1)).isLoading());

        source->answer(2, "b");
        QCOMPARE(seen.last(), QString("data:b"));
        QVERIFY(!seen.contains("data:older than the last change"));
        QVERIFY(!seen.contains("error"));
        QCOMPARE(source->calls.size(), 3);
        nextTurn();
        // The ten retry delays add up to 38.2 seconds, so a minute would reveal any retry left
        // over from the dropped failure.
        clock->advance(60s); // and no retry of the dropped failure either
        QCOMPARE(source->calls.size(), 3);
    }

    // A changed dependency makes the read in flight meaningless: the new one starts at once.
    void dependencyChangeDoesNotWaitForTheReadInFlight()
    {
        auto sub = container->listen(textProvider(1), [](const auto &) {});
        container->invalidate(sourceProvider);
        // The first fetch has no answer yet, and the second has already begun; after a plain
        // invalidation it would wait.
        QCOMPARE(source->calls.size(), 2);
    }

    void listensOfABuildEndWithIt()
    {
        heard = 0;
        auto sub = container->listen(earProvider, [](int) {});
        container->notifier(counterProvider)->set(1);
        container->invalidate(earProvider);
        container->notifier(counterProvider)->set(2);
        // One from the first build and one from the second. If the first build's listener had
        // survived, the change to 2 would count twice and give 3.
        QCOMPARE(heard, 2);
    }

    // Work started by a widget, waiting for an answer while its widget and then the container go:
    // when the answer comes, its use of the container fails quietly instead of touching freed memory.
    void workOfAWidgetOutlivesTheContainer()
    {
        QStringList reported;
        // Catches errors that launched work leaves unhandled, to show that none is reported. The
        // callback refers to a local list, so the previous handler is put back before the test
        // ends.
        const auto previous = toolkit::setUnhandledErrorHandler(
            [&](std::exception_ptr e) { reported << toolkit::describeError(e); });
        Deferred<QString> answer;
        bool reachedTheContainer = false;
        auto widget = std::make_unique<QObject>();
        toolkit::launch(widget.get(),
            [c = container->weak(), answer, &reachedTheContainer](QPointer<QObject>) -> QCoro::Task<> {
                // The captured Deferred is const inside the lambda and get() is not, hence the
                // copy; it shares its state with the original, so the answer below still arrives.
                co_await Deferred<QString>(answer).get();
                // With the container gone, going through the weak handle ends the coroutine here,
                // so the flag on the next line stays false.
                c->invalidate(textProvider(1));
                reachedTheContainer = true;
            });
        const toolkit::WeakContainer weak = *container;
        QVERIFY(bool(weak));
        widget.reset();
        container.reset();
        QVERIFY(!weak);
        // Resumes the coroutine inside this call, while the test's own error handler is still in
        // place.
        answer.resolve("late");
        toolkit::setUnhandledErrorHandler(previous);
        QVERIFY(!reachedTheContainer);
        QCOMPARE(reported, QStringList());
    }

    void containerDestroyedWithWorkInFlight()
    {
        auto sub = container->listen(textProvider(1), [](const auto &) {});
        container.reset();
        // Destroying the container runs the cleanup at once, without waiting for a turn of the
        // event loop.
        QCOMPARE(source->disposals, 1);
        source->answer(0, "late"); // nothing left to receive it
        // The handle outlives its container here, so closing it has to cope with nothing being
        // left to unsubscribe from.
        sub.close();
    }
};

QTEST_GUILESS_MAIN(TestProviders)
#include "tst_providers.moc"
