#pragma once

#include "features/messages/domain/message_client.h"

#include <QAbstractButton>

namespace toolkit {
class ProviderContainer;
}

// The row of one sent message: channel glyph, kind (and the client when asked), where and when it
// went, why it failed, and its delivery state. With `ouvrirRendezVous` a click opens the
// appointment on top of the current page; otherwise the row does not react.
class LigneMessage : public QAbstractButton {
    Q_OBJECT
public:
    LigneMessage(toolkit::ProviderContainer &conteneur, const MessageClient &message, bool afficherClient,
        bool ouvrirRendezVous, QWidget *parent = nullptr);

    // "3 févr. à 09:05": local time, French abbreviated month.
    static QString horodatage(const QDateTime &instant);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_ouvrir;
    bool m_survole = false;
};
