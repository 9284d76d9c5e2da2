/*
 * Checks the contract of ChannelRegistry: a call to a named channel ends in one value or one
 * error, delivered on a later turn of the event loop. Tests register a handler, call it through
 * invoke(), which gives a task, or call(), which takes a callback, and then let the event loop
 * run. The other tests destroy an owner, a context or the registry itself while a call is under
 * way, so the order of the call, the delete and the wait is what they are about.
 */
#include "tests/support/attente.h"
#include "toolkit/channels/channel_error.h"
#include "toolkit/channels/channel_registry.h"

#include <QSignalSpy>
#include <QTest>

using toolkit::ChannelError;
using toolkit::ChannelRegistry;
using toolkit::ChannelReply;
using toolkit::ChannelResult;

namespace {

// Names the channel; the method "echo" handled below is a separate name that happens to read the
// same.
const QString echo = QStringLiteral("test/echo");

// Answers "echo" with its arguments, "fail" with an error, "later" on a following turn.
void registerEcho(ChannelRegistry &registry, QObject *owner = nullptr)
{
    // The handler is tied to owner when there is one, and goes when that object is destroyed; with
    // null it stays until it is removed or replaced, or the registry goes.
    registry.setHandler(
        echo,
        [](const QString &method, const QVariant &arguments, ChannelReply reply) {
            // A method that matches no branch ends like "drop": the reply is let go unanswered,
            // which the caller sees as ChannelError::noAnswer. "later" stays answerable because
            // its timer holds a copy of the reply.
            if (method == QLatin1String("echo"))
                reply.success(arguments);
            else if (method == QLatin1String("fail"))
                reply.error(QStringLiteral("refused"), QStringLiteral("no, thanks"));
            else if (method == QLatin1String("later"))
                QTimer::singleShot(0, [reply, arguments] { reply.success(arguments); });
            else if (method == QLatin1String("drop"))
                return;
            else if (method == QLatin1String("throw"))
                throw std::runtime_error("broken handler");
            else if (method == QLatin1String("twice")) {
                // Only this first answer may reach the caller; the second value and the error
                // after it must be ignored.
                reply.success(1);
                reply.success(2);
                reply.error(QStringLiteral("late"), QStringLiteral("too late"));
            }
        },
        owner);
}

} // namespace

class TestChannelRegistry : public QObject {
    Q_OBJECT
private slots:
    void answersAreValuesOrErrors_data();
    void answersAreValuesOrErrors();
    void answerNeverArrivesInsideTheCall();
    void immediateHandlerRunsInsideTheCallAndAnswersLater();
    void unregisteredChannelIsAnError();
    void handlerGoesAwayWithItsOwner();
    void removeOnlyTheOwnersHandler();
    void bothSidesCallEachOther();
    void answerIsDroppedWhenItsContextDies();
    void registryDestroyedBeforeDispatchStillAnswers();
};

void TestChannelRegistry::answersAreValuesOrErrors_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariant>("expected");
    // Empty when a value is expected; otherwise the code that the error must carry, and expected
    // is not looked at.
    QTest::addColumn<QString>("errorCode");

    const QVariant map
        = QVariantMap{{QStringLiteral("key"), QStringLiteral("valeur é")}, {QStringLiteral("n"), 3}};
    QTest::newRow("value at once") << "echo" << map << "";
    QTest::newRow("value on a later turn") << "later" << map << "";
    QTest::newRow("error with code") << "fail" << QVariant() << "refused";
    QTest::newRow("dropped call") << "drop" << QVariant() << ChannelError::noAnswer;
    QTest::newRow("throwing handler") << "throw" << QVariant() << ChannelError::handlerFailed;
    QTest::newRow("first answer counts") << "twice" << QVariant(1) << "";
}

void TestChannelRegistry::answersAreValuesOrErrors()
{
    QFETCH(QString, method);
    QFETCH(QVariant, expected);
    QFETCH(QString, errorCode);

    ChannelRegistry registry;
    registerEcho(registry);
    const QVariant arguments
        = QVariantMap{{QStringLiteral("key"), QStringLiteral("valeur é")}, {QStringLiteral("n"), 3}};
    const auto outcome = attendre(registry.invoke(echo, method, arguments));
    // Checked first, so that a call that never ends fails here and the value or error of an
    // unfinished task is not read.
    QVERIFY(outcome.termine);
    if (errorCode.isEmpty()) {
        // The condition in the message guards against a null error, since QVERIFY2 may evaluate
        // its message on success too.
        QVERIFY2(!outcome.erreur<toolkit::ChannelError>(),
            outcome.erreur<toolkit::ChannelError>() ? outcome.erreur<toolkit::ChannelError>()->what() : "");
        QCOMPARE(*outcome.valeur, expected);
    } else {
        QVERIFY(outcome.erreur<toolkit::ChannelError>());
        QCOMPARE(outcome.erreur<toolkit::ChannelError>()->code(), errorCode);
        // Only this row's handler chooses its own message; the other errors are made by the
        // registry, so only their code is compared.
        if (errorCode == QLatin1String("refused"))
            QCOMPARE(outcome.erreur<toolkit::ChannelError>()->message(), QStringLiteral("no, thanks"));
    }
}

void TestChannelRegistry::answerNeverArrivesInsideTheCall()
{
    ChannelRegistry registry;
    bool handled = false;
    registry.setHandler(echo, [&](const QString &, const QVariant &, ChannelReply reply) {
        handled = true;
        reply.success(7);
    });
    // An optional tells "no answer yet" from an answer that holds an empty value.
    std::optional<ChannelResult> answer;
    registry.call(echo, QStringLiteral("any"), {}, nullptr, [&](const ChannelResult &r) { answer = r; });
    // By default the handler itself is put off as well: right after call() neither it nor the
    // callback has run. QTRY_VERIFY then turns the event loop, which lets both happen.
    QVERIFY(!handled);
    QVERIFY(!answer);
    QTRY_VERIFY(answer.has_value());
    QVERIFY(handled);
    QVERIFY(answer->ok());
    QCOMPARE(answer->value, QVariant(7));
}

void TestChannelRegistry::immediateHandlerRunsInsideTheCallAndAnswersLater()
{
    ChannelRegistry registry;
    bool handled = false;
    registry.setHandler(
        echo,
        [&](const QString &, const QVariant &, ChannelReply reply) {
            handled = true;
            reply.success(7);
        },
        nullptr, ChannelRegistry::Dispatch::immediate);
    std::optional<ChannelResult> answer;
    registry.call(echo, QStringLiteral("any"), {}, nullptr, [&](const ChannelResult &r) { answer = r; });
    // Immediate dispatch changes only when the handler runs. Its answer, though given inside
    // call(), still waits for the event loop, so a caller can rely on its callback not running
    // before call() returns.
    QVERIFY(handled);
    QVERIFY(!answer);
    QTRY_VERIFY(answer.has_value());
    QCOMPARE(answer->value, QVariant(7));

    // A throwing handler is an error answer, also on a later turn.
    registry.setHandler(
        echo, [](const QString &, const QVariant &, ChannelReply) { throw std::runtime_error("broken"); },
        nullptr, ChannelRegistry::Dispatch::immediate);
    // Without the reset the earlier answer of 7 would satisfy the wait below before the new call
    // is answered.
    answer.reset();
    // The handler throws inside this very call, so the exception must be caught by the registry
    // and not come out of call().
    registry.call(echo, QStringLiteral("any"), {}, nullptr, [&](const ChannelResult &r) { answer = r; });
    QVERIFY(!answer);
    QTRY_VERIFY(answer.has_value());
    QVERIFY(answer->error);
    QCOMPARE(answer->error->code(), QString::fromLatin1(ChannelError::handlerFailed));
}

void TestChannelRegistry::unregisteredChannelIsAnError()
{
    ChannelRegistry registry;
    // Another channel is registered, so the error comes from the unknown name and not from an
    // empty registry.
    registerEcho(registry);
    const auto outcome = attendre(registry.invoke(QStringLiteral("test/nobody"), QStringLiteral("echo")));
    QVERIFY(outcome.erreur<toolkit::ChannelError>());
    QCOMPARE(
        outcome.erreur<toolkit::ChannelError>()->code(), QString::fromLatin1(ChannelError::notRegistered));
    QVERIFY(outcome.erreur<toolkit::ChannelError>()->message().contains(QLatin1String("test/nobody")));
    // Calling an unknown channel must not create an entry for it.
    QVERIFY(!registry.hasHandler(QStringLiteral("test/nobody")));
}

void TestChannelRegistry::handlerGoesAwayWithItsOwner()
{
    ChannelRegistry registry;
    auto *owner = new QObject;
    registerEcho(registry, owner);
    QVERIFY(registry.hasHandler(echo));
    // Shows that the handler works while its owner lives, so the error further down can only come
    // from the owner's death.
    QVERIFY(!attendre(registry.invoke(echo, QStringLiteral("echo"))).erreur<toolkit::ChannelError>());

    // A call already on its way when the owner dies must not reach the dead owner's handler.
    std::optional<ChannelResult> pending;
    registry.call(echo, QStringLiteral("echo"), 1, nullptr, [&](const ChannelResult &r) { pending = r; });
    delete owner;
    // The handler is gone as soon as the owner is deleted, before any turn of the event loop.
    QVERIFY(!registry.hasHandler(echo));
    QTRY_VERIFY(pending.has_value());
    // The handler is looked up when the call is dispatched, not when it is made; the queued call
    // finds none and is answered with an error instead of being left without an answer.
    QCOMPARE(pending->error->code(), QString::fromLatin1(ChannelError::notRegistered));
}

void TestChannelRegistry::removeOnlyTheOwnersHandler()
{
    ChannelRegistry registry;
    QObject first, second;
    registerEcho(registry, &first);
    registerEcho(registry, &second); // replaces the first one
    // The handler now belongs to second, so this does nothing. An owner that cleans up late thus
    // cannot take away the handler of its successor.
    registry.removeHandler(echo, &first);
    QVERIFY(registry.hasHandler(echo));
    registry.removeHandler(echo, &second);
    QVERIFY(!registry.hasHandler(echo));
}

void TestChannelRegistry::bothSidesCallEachOther()
{
    // The "host" answers a call by calling back a handler that the "application" registered, as a
    // bridge reports a notification click.
    ChannelRegistry registry;
    const QString host = QStringLiteral("test/host");
    const QString app = QStringLiteral("test/app");
    QStringList received;
    registry.setHandler(app, [&](const QString &method, const QVariant &arguments, ChannelReply reply) {
        received << method + QLatin1Char(':') + arguments.toString();
        reply.success();
    });
    registry.setHandler(host, [&](const QString &, const QVariant &arguments, ChannelReply reply) {
        // The reply is copied into the inner callback, which keeps the outer call open after the
        // host handler has returned. The host answers only once the application has: "show" with
        // "42" becomes "clicked" with "42", and the success of that call comes back as true.
        registry.call(app, QStringLiteral("clicked"), arguments, nullptr,
            [reply](const ChannelResult &r) { reply.success(r.ok()); });
    });
    const auto outcome = attendre(registry.invoke(host, QStringLiteral("show"), QStringLiteral("42")));
    QVERIFY(!outcome.erreur<toolkit::ChannelError>());
    QCOMPARE(*outcome.valeur, QVariant(true));
    QCOMPARE(received, QStringList{QStringLiteral("clicked:42")});
}

void TestChannelRegistry::answerIsDroppedWhenItsContextDies()
{
    ChannelRegistry registry;
    registerEcho(registry);
    bool called = false;
    auto *context = new QObject;
    // The context guards the callback, not the handler: when it dies before the answer, the
    // callback is not run, as what it would touch may be gone too.
    registry.call(echo, QStringLiteral("later"), 1, context, [&](const ChannelResult &) { called = true; });
    // Kept alive a little longer: the same call without a context is answered.
    std::optional<ChannelResult> witness;
    // An answer that must not come cannot be waited for. This second call, made after the first
    // and answered the same way, shows when enough turns have passed.
    registry.call(echo, QStringLiteral("later"), 1, nullptr, [&](const ChannelResult &r) { witness = r; });
    delete context;
    QTRY_VERIFY(witness.has_value());
    // One more pass through the event loop, in case the first answer comes after the witness.
    QTest::qWait(0);
    QVERIFY(!called);
}

void TestChannelRegistry::registryDestroyedBeforeDispatchStillAnswers()
{
    auto *registry = new ChannelRegistry;
    registerEcho(*registry);
    // The call is only queued here, as dispatch is not immediate, so the registry is deleted
    // before the handler can run.
    auto task = registry->invoke(echo, QStringLiteral("echo"), 1);
    delete registry;
    const auto outcome = attendre(std::move(task));
    // The task must end although its registry is gone; a coroutine awaiting it would otherwise
    // stay suspended. The code is the same as for a channel without a handler.
    QVERIFY(outcome.termine);
    QVERIFY(outcome.erreur<toolkit::ChannelError>());
    QCOMPARE(
        outcome.erreur<toolkit::ChannelError>()->code(), QString::fromLatin1(ChannelError::notRegistered));
}

// Provides a QCoreApplication without a GUI, whose event loop the queued calls and the zero timers
// need.
QTEST_GUILESS_MAIN(TestChannelRegistry)
#include "tst_channel_registry.moc"
