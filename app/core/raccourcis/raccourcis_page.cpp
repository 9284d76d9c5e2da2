#include "core/raccourcis/raccourcis_page.h"

#include "core/raccourcis/portee_raccourcis.h"
#include "core/raccourcis/registre_raccourcis.h"

#include <QEvent>
#include <QVBoxLayout>

RaccourcisPage::RaccourcisPage(CarteRaccourcis raccourcis, QWidget *contenu, QWidget *parent)
    : QWidget(parent)
    , m_raccourcis(std::move(raccourcis))
    , m_contenu(contenu)
{
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    if (contenu)
        disposition->addWidget(contenu);
    rejoindre();
}

RaccourcisPage::~RaccourcisPage()
{
    if (m_registre)
        m_registre->retirer(this);
}

bool RaccourcisPage::event(QEvent *event)
{
    // Pages are built apart and placed in their frame afterwards: look again whenever this
    // widget moves or shows (a page that an ancestor moved shows again once placed).
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        rejoindre();
    return QWidget::event(event);
}

void RaccourcisPage::rejoindre()
{
    PorteeRaccourcis *portee = PorteeRaccourcis::de(this);
    RegistreRaccourcis *registre = portee ? portee->registre() : nullptr;
    // Set aside by the router (no scope above): keep the registration until shown elsewhere.
    if (!registre || registre == m_registre)
        return;
    if (m_registre)
        m_registre->retirer(this);
    m_registre = registre;
    registre->ajouter(this);
}
