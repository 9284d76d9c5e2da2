#pragma once

#include <QString>
#include <QWidget>

#include <optional>

// Stands in for the authentication frame shared with the sign-in page until that one is in the
// tree: the title, the optional subtitle and the content in a centred scrolling column at most
// 400 px wide.
class CadreAuthProvisoire : public QWidget {
    Q_OBJECT
public:
    CadreAuthProvisoire(const QString &titre, const std::optional<QString> &sousTitre, QWidget *contenu,
        QWidget *parent = nullptr);
};

// Stands in for the shared e-mail check: none when the value is acceptable, else the message.
std::optional<QString> validerEmailProvisoire(const QString &valeur);
