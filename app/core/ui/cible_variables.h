#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <utility>

class QWidget;

// Where a tapped variable goes in a group of template fields (QLineEdit or QPlainTextEdit, in the
// group's order; the first is the default). The field that has the focus wins, else the one that
// had it last: a chip that takes the focus when pressed must not lose the field the user was in.
// A field the user never placed a caret in (by a click, a key or typing) receives the text at its
// end, whatever caret Qt set by itself (at 0 after setPlainText, a whole selection after Tab).
class CibleVariables : public QObject {
    Q_OBJECT
public:
    explicit CibleVariables(QList<QWidget *> cibles, QObject *parent = nullptr);

    // Replaces the selection of the target field, or inserts at its caret, and leaves the caret
    // just after the text; the focus does not move. Answers the field.
    QWidget *inserer(const QString &texte);

    const QList<QPointer<QWidget>> &cibles() const { return m_cibles; }

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    int indexDe(QObject *objet) const;

    QList<QPointer<QWidget>> m_cibles;
    int m_derniere = -1;
    // The fields whose caret the user placed.
    QSet<int> m_placees;
    // A line edit drops its selection when it loses the focus (to the chip, say): kept here.
    QHash<int, std::pair<int, int>> m_selectionsQuittees;
};
