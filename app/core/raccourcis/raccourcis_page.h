#pragma once

#include "core/raccourcis/carte_raccourcis.h"
#include "core/raccourcis/registre_raccourcis.h"

#include <QPointer>
#include <QWidget>

// Wraps a page's content and registers its single-key shortcuts in the registry of the nearest
// PorteeRaccourcis above it (the navigation frame's), from the moment it is first shown there
// until it is destroyed. It shows its content unchanged.
class RaccourcisPage : public QWidget {
    Q_OBJECT
public:
    RaccourcisPage(CarteRaccourcis raccourcis, QWidget *contenu, QWidget *parent = nullptr);
    ~RaccourcisPage() override;

    const CarteRaccourcis &raccourcis() const { return m_raccourcis; }
    void setRaccourcis(CarteRaccourcis raccourcis) { m_raccourcis = std::move(raccourcis); }
    QWidget *contenu() const { return m_contenu; }
    // The registry it joined, if any.
    RegistreRaccourcis *registre() const { return m_registre; }

protected:
    bool event(QEvent *event) override;

private:
    void rejoindre();

    CarteRaccourcis m_raccourcis;
    QWidget *m_contenu;
    QPointer<RegistreRaccourcis> m_registre;
};
