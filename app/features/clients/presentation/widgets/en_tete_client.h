#pragma once

#include "features/clients/domain/client.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QWidget>

#include <functional>

// A quick action of the record's header: a round badge with its glyph, the label below.
class TuileAction : public QAbstractButton {
    Q_OBJECT
public:
    TuileAction(char32_t glyphe, const QString &libelle, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_glyphe;
};

// The head of a client's record: avatar, name, the summary of visits at `maintenant`, and the
// quick actions (copy the number, copy the e-mail, book, sell a package).
class EnTeteClient : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> reserver;
        std::function<void()> vendre;
    };
    EnTeteClient(const Client &client, const QDateTime &maintenant, Actions actions, QWidget *parent = nullptr);
};
