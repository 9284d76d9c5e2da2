#pragma once

#include "features/sms/domain/offre_application_passerelle.h"

#include "toolkit/providers/async_value.h"
#include "toolkit/providers/subscription.h"

#include <QWidget>

class QVBoxLayout;

namespace toolkit {
class ProviderContainer;
}

// The gateway app on offer, inside the phone's preparation step: its release, whether the phone
// must take it, and its download link as a QR code and as a link to copy. It reads the offer while
// it shows and never asks for it again by itself.
class CarteApplicationPasserelle : public QWidget {
    Q_OBJECT
public:
    explicit CarteApplicationPasserelle(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);

private:
    void afficher(const toolkit::AsyncValue<OffreApplicationPasserelle> &offre);
    QWidget *release(const ApplicationPasserelle &application);

    QVBoxLayout *m_colonne;
    QWidget *m_vue = nullptr;
    toolkit::Subscription m_suivi;
};
