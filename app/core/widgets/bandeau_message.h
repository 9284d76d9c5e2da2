#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class IconeGlyphe;
class Libelle;
class QHBoxLayout;

enum class TonBandeau { erreur, info, succes, sante };

struct OptionsBandeau {
    bool erreur = false;
    // Wins over `erreur` when given.
    std::optional<TonBandeau> ton;
    QString titre;
    // Usually a text button; it takes the tone's text colour. The banner becomes its parent.
    QWidget *action = nullptr;
};

// An inline message in a tinted box: the tone's glyph, an optional bold title, the message (plain
// text) and an optional action. Assistive technologies announce it when it shows or changes.
class BandeauMessage : public QWidget {
    Q_OBJECT
public:
    explicit BandeauMessage(const QString &message, OptionsBandeau options = {}, QWidget *parent = nullptr);

    // The tone shown: `ton` when given, else erreur when the flag is set, else info.
    TonBandeau ton() const;
    QString message() const;
    void setMessage(const QString &message);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void appliquerTon();
    void annoncer();

    OptionsBandeau m_options;
    IconeGlyphe *m_icone;
    Libelle *m_titre = nullptr;
    Libelle *m_message;
};
