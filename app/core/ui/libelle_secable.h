#pragma once

#include "core/ui/libelle.h"

class QTextLayout;

// A wrapped text whose lines also break inside a word too long for one line (a link, a code), so
// that nothing runs past its edge; otherwise it wraps at word boundaries as a Libelle does.
class LibelleSecable : public Libelle {
    Q_OBJECT
public:
    explicit LibelleSecable(const QString &texte = {}, StyleTexte style = StyleTexte::bodyMedium,
        RoleCouleur couleur = nullptr, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int largeur) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Lays the text out at that width; answers its height.
    int disposer(QTextLayout &mise, int largeur) const;
};
