/*
 * Brings the application up in stages: the constructor makes the view and queues start(), which
 * checks the library file, loads it, resolves the entry and calls it. Each failure goes through
 * fail(), which puts the message in the view and still lets the window show. After a good start
 * the first frame waits until no deferral is open, with a timer as the upper bound;
 * markReadyToShow() sends its signal once, whichever path comes first.
 */
#include "toolkit/engine/engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace toolkit {

Engine::Engine(QObject *parent)
    : Engine(defaultAppLibraryPath(), parent)
{ }

Engine::Engine(QString appLibraryPath, QObject *parent)
    : QObject(parent)
    , m_appLibraryPath(std::move(appLibraryPath))
    , m_view(new QWidget)
{
    m_view->setObjectName(QStringLiteral("engine_view"));
    auto *layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Queued with this engine as context, so an engine destroyed before that turn is never
    // started.
    QTimer::singleShot(0, this, &Engine::start);
}

Engine::~Engine()
{
    // A view that no window took is still ours. The library stays mapped: the application's code
    // may still be referenced by objects that outlive the engine.
    if (m_view && !m_view->parent())
        delete m_view;
}

QString Engine::defaultAppLibraryPath()
{
#if defined(Q_OS_MACOS)
    const QString relative = QStringLiteral("/../Frameworks/libApp.dylib");
#else
    const QString relative = QStringLiteral("/../lib/libApp.so");
#endif
    // Folds the ".." away: from /opt/app/bin, Linux gives /opt/app/lib/libApp.so.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + relative);
}

QWidget *Engine::view() const
{
    return m_view;
}

void Engine::setContent(QWidget *content)
{
    // The window may have destroyed the view; the content then has no owner left and is deleted
    // here.
    if (!m_view) {
        delete content;
        return;
    }
    QLayout *layout = m_view->layout();
    // takeAt() gives up the layout item but not its widget, so both are deleted; the widget waits
    // for the event loop, as its own code may be asking for the replacement.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *old = item->widget())
            old->deleteLater();
        delete item;
    }
    if (content)
        layout->addWidget(content);
}

void Engine::start()
{
    const QString name = QCoreApplication::applicationName();
    if (!QFileInfo::exists(m_appLibraryPath)) {
        fail(
            QStringLiteral("%1 ne peut pas démarrer : la bibliothèque de l'application est introuvable (%2).")
                .arg(name, m_appLibraryPath));
        return;
    }
    m_library = std::make_unique<QLibrary>(m_appLibraryPath);
    if (!m_library->load()) {
        fail(
            QStringLiteral("%1 ne peut pas démarrer : la bibliothèque de l'application (%2) ne peut pas être "
                           "chargée : %3")
                .arg(name, m_appLibraryPath, m_library->errorString()));
        return;
    }
    const auto entry = reinterpret_cast<AppEntry>(m_library->resolve(appEntrySymbol));
    if (!entry) {
        fail(
            QStringLiteral("%1 ne peut pas démarrer : la bibliothèque de l'application (%2) n'a pas de point "
                           "d'entrée « %3 ».")
                .arg(name, m_appLibraryPath, QString::fromLatin1(appEntrySymbol)));
        return;
    }
    // Stays non-zero when the entry throws, which leads to the failure below.
    int status = -1;
    try {
        status = entry(this);
    } catch (...) {
        // The entry is not meant to throw; if it does, the failure is reported like any other.
    }
    if (status != 0) {
        fail(QStringLiteral("%1 ne peut pas démarrer : l'application a échoué à son lancement.").arg(name));
        return;
    }
    m_started = true;
    emit started();
    if (m_firstFrameDeferrals == 0)
        markReadyToShow();
    else
        QTimer::singleShot(firstFrameDeadline, this, &Engine::markReadyToShow);
}

void Engine::deferFirstFrame()
{
    if (!m_readyToShow)
        ++m_firstFrameDeferrals;
}

void Engine::allowFirstFrame()
{
    // An allow without a deferral is ignored, so the count can't go negative; two deferrals need
    // two allows.
    if (m_firstFrameDeferrals == 0)
        return;
    --m_firstFrameDeferrals;
    // Before the entry has returned, only the count changes, and start() reads it afterwards.
    if (m_started && m_firstFrameDeferrals == 0)
        markReadyToShow();
}

void Engine::markReadyToShow()
{
    if (m_readyToShow)
        return;
    m_readyToShow = true;
    emit readyToShow();
}

void Engine::fail(const QString &message)
{
    auto *label = new QLabel(message);
    label->setObjectName(QStringLiteral("engine_error"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(24);
    setContent(label);
    emit failed(message);
    markReadyToShow();
}

} // namespace toolkit
