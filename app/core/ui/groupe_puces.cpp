#include "core/ui/groupe_puces.h"

#include "core/ui/disposition_flux.h"
#include "core/ui/puce.h"

GroupePuces::GroupePuces(Mode mode, QWidget *parent)
    : QWidget(parent)
    , m_mode(mode)
{
    new DispositionFlux(this, 8, 8);
}

Puce *GroupePuces::ajouter(const QString &valeur, const QString &libelle, const QString &cle, char32_t glyphe)
{
    auto *puce = new Puce(libelle, m_mode == Mode::multiple, glyphe, this);
    puce->setObjectName(cle.isEmpty() ? valeur : cle);
    puce->setBasculeAutomatique(false);
    const int index = int(m_puces.size());
    m_puces.append(puce);
    m_valeurs.append(valeur);
    layout()->addWidget(puce);
    connect(puce, &QAbstractButton::clicked, this, [this, index] { basculer(index); });
    return puce;
}

void GroupePuces::basculer(int index)
{
    Puce *puce = m_puces[index];
    const bool choisi = puce->isChecked();
    if (m_mode == Mode::multiple) {
        puce->setChecked(!choisi);
    } else {
        if (choisi && m_obligatoire)
            return;
        for (Puce *autre : std::as_const(m_puces))
            autre->setChecked(autre == puce && !choisi);
    }
    emit change(valeurs());
}

QStringList GroupePuces::valeurs() const
{
    QStringList r;
    for (int i = 0; i < m_puces.size(); ++i)
        if (m_puces[i]->isChecked())
            r.append(m_valeurs[i]);
    return r;
}

QString GroupePuces::valeur() const
{
    const QStringList v = valeurs();
    return v.isEmpty() ? QString() : v.constFirst();
}

void GroupePuces::setValeurs(const QStringList &valeurs)
{
    bool libre = true;
    for (int i = 0; i < m_puces.size(); ++i) {
        bool choisi = valeurs.contains(m_valeurs[i]);
        if (m_mode == Mode::unique) {
            choisi = choisi && libre;
            libre = libre && !choisi;
        }
        m_puces[i]->setChecked(choisi);
    }
}

Puce *GroupePuces::puce(const QString &valeur) const
{
    const qsizetype i = m_valeurs.indexOf(valeur);
    return i < 0 ? nullptr : m_puces[i];
}
