/*
 * Finds the scope of a widget by climbing its parents, past window borders too; a null widget or a
 * chain without one gives null.
 */
#include "core/raccourcis/portee_raccourcis.h"

PorteeRaccourcis::PorteeRaccourcis(RegistreRaccourcis *registre, QWidget *parent)
    : QWidget(parent)
    , m_registre(registre)
{ }

PorteeRaccourcis *PorteeRaccourcis::de(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *portee = qobject_cast<const PorteeRaccourcis *>(w))
            return const_cast<PorteeRaccourcis *>(portee);
    }
    return nullptr;
}
