#pragma once

#include <QAbstractButton>

// A chip: a stadium 32 px high with its label (plain text). A choice chip fills with the accent
// tint when chosen; a filter chip also shows a check mark then. An optional leading glyph.
class Puce : public QAbstractButton {
    Q_OBJECT
public:
    explicit Puce(
        const QString &libelle, bool filtre = false, char32_t glyphe = 0, QWidget *parent = nullptr);

    bool filtre() const { return m_filtre; }
    // The label as given (text() holds it escaped for the button's mnemonic rules).
    QString libelle() const { return m_libelle; }
    // False when a group decides the state: a click then only emits clicked().
    void setBasculeAutomatique(bool automatique) { m_automatique = automatique; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void nextCheckState() override;

private:
    QString m_libelle;
    bool m_automatique = true;
    bool m_filtre;
    char32_t m_glyphe;
    bool m_focusClavier = false;
};
