#pragma once

// A screen's sheet over a provider container of its own, whose providers the sheet answers from
// memory; the router knows only "/". The content goes before the container it watches.

#include "core/routeur.h"
#include "core/theme.h"

#include "toolkit/providers/provider_container.h"
#include "toolkit/router/route_table.h"
#include "toolkit/router/router.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

class PorteurPlanche : public QWidget {
public:
    PorteurPlanche(int largeur, int hauteur)
    {
        setFixedSize(largeur, hauteur);
        auto *colonne = new QVBoxLayout(this);
        colonne->setContentsMargins(0, 0, 0, 0);
        toolkit::router::RouteTable table;
        table.add(
            toolkit::router::Route::page(QStringLiteral("/"), [](const auto &) { return new QWidget; }));
        conteneur->overrideWithValue(
            routerProvider, std::make_shared<toolkit::router::Router>(std::move(table)));
    }
    ~PorteurPlanche() override
    {
        qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
        conteneur.reset();
    }
    std::unique_ptr<toolkit::ProviderContainer> conteneur = std::make_unique<toolkit::ProviderContainer>();

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), couleurs(this).fondPage);
    }
};
