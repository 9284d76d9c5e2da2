// g++ 12 destroys a closure temporary that stands inside a co_await expression twice: a closure that
// holds a shared pointer then drops one reference too many, which frees what others still hold
// (seen as a use-after-free at the end of a run under AddressSanitizer, as silent corruption in a
// normal build). The sources name such a closure before the await instead; this test keeps it so.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// Without comments, so that words in them are not read as code.
QString withoutComments(const QString &texte)
{
    static const QRegularExpression comments(
        QStringLiteral(R"(//[^\n]*|/\*.*?\*/)"), QRegularExpression::DotMatchesEverythingOption);
    QString copy = texte;
    return copy.replace(comments, QStringLiteral(" "));
}

// The co_await statements of `source` that hold a closure expression.
QStringList awaitsHoldingAClosure(const QString &source)
{
    // A lambda introducer: brackets not after a name, a bracket or a parenthesis (an index), then
    // its parameters, body, `mutable` or return type.
    static const QRegularExpression closure(
        QStringLiteral(R"((?<![\w\]\)])\[[^\[\]]*\]\s*(?:\(|\{|mutable\b|->))"));
    const QString code = withoutComments(source);
    QStringList found;
    qsizetype start = 0;
    while ((start = code.indexOf(QStringLiteral("co_await"), start)) >= 0) {
        int depth = 0;
        qsizetype end = start;
        for (; end < code.size(); ++end) {
            const QChar c = code[end];
            if (c == u'(' || c == u'[' || c == u'{')
                ++depth;
            else if (c == u')' || c == u']' || c == u'}')
                --depth;
            else if (c == u';' && depth <= 0)
                break;
            if (depth < 0)
                break;
        }
        const QString statement = code.mid(start, end - start);
        if (closure.match(statement).hasMatch())
            found << statement.simplified().left(120);
        start = end;
    }
    return found;
}

} // namespace

class TestAwaitTemporaries : public QObject {
    Q_OBJECT

private slots:
    void detection_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("flagged");
        QTest::newRow("closure argument")
            << "co_await show(ctx, [c](QWidget *p) { return f(*c, p); });" << true;
        QTest::newRow("closure on the next line")
            << "x = co_await show(\n    ctx, [=] { return 1; });" << true;
        QTest::newRow("mutable closure") << "co_await start([v]() mutable { return v; });" << true;
        QTest::newRow("named before")
            << "const F f = [c](int) { return c; };\nco_await show(ctx, f);" << false;
        QTest::newRow("index") << "co_await tasks[i]();" << false;
        QTest::newRow("in a comment") << "// co_await show([c] { });\nco_await read();" << false;
    }
    void detection()
    {
        QFETCH(QString, source);
        QFETCH(bool, flagged);
        QCOMPARE(!awaitsHoldingAClosure(source).isEmpty(), flagged);
    }

    void noAwaitHoldsAClosure()
    {
        const QString root = qEnvironmentVariable("BELVANE_SOURCE_DIR");
        QVERIFY(!root.isEmpty());
        QStringList faults;
        int read = 0;
        for (const char *folder : {"app", "toolkit", "host"}) {
            QDirIterator files(root + u'/' + QLatin1String(folder),
                {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile f(files.next());
                QVERIFY(f.open(QIODevice::ReadOnly));
                ++read;
                for (const QString &statement : awaitsHoldingAClosure(QString::fromUtf8(f.readAll())))
                    faults << f.fileName().mid(root.size() + 1) + QStringLiteral(": ") + statement;
            }
        }
        QVERIFY(read > 100);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestAwaitTemporaries)
#include "tst_await_temporaries.moc"
