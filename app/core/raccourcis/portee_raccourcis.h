#pragma once

#include <QWidget>

class RegistreRaccourcis;

// Publishes a shortcut registry to every widget below it; the navigation frame places one above
// its pages.
class PorteeRaccourcis : public QWidget {
    Q_OBJECT
public:
    explicit PorteeRaccourcis(RegistreRaccourcis *registre, QWidget *parent = nullptr);

    RegistreRaccourcis *registre() const { return m_registre; }

    // The nearest scope above `widget` (itself included), or none.
    static PorteeRaccourcis *de(const QWidget *widget);

private:
    RegistreRaccourcis *m_registre;
};
