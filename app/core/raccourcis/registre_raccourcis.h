#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QKeyEvent;
class RaccourcisPage;

// The page scopes of shortcuts registered under one navigation frame, oldest first. The frame
// owns one for its whole life; pages join it through RaccourcisPage.
class RegistreRaccourcis : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    QList<RaccourcisPage *> pages() const;
    void ajouter(RaccourcisPage *page);
    void retirer(RaccourcisPage *page);

    // The scope that answers page keys now: the newest whose page is shown (a page covered by
    // another one, or closed, is skipped). None when no page is shown.
    RaccourcisPage *porteeActive() const;

    // The answer of the active scope's map, even when it ignores the key (older scopes are not
    // tried); ignored when no scope is active.
    bool declencherPage(const QKeyEvent &event) const;

private:
    QList<QPointer<RaccourcisPage>> m_pages;
};
