#pragma once

#include "core/ui/zone_defilement.h"
#include "features/recherche/presentation/entree_palette.h"

#include <QPointer>

#include <vector>

class Libelle;
class LignePalette;
class QVariantAnimation;

// The palette's entries under their group headers. Only the rows in view exist as widgets (key
// "palette_entree_<i>", i the entry's index), taken from a pool as the list scrolls, so that a
// long list costs no more to show or to filter than the few rows a window holds. Its height asks
// for the whole list; it scrolls when given less.
class ListePalette : public ZoneDefilement {
    Q_OBJECT
public:
    explicit ListePalette(QWidget *parent = nullptr);

    // Shows `entrees`, the one at `surlignee` highlighted (-1: none); `touches`: whether the rows
    // show their key caps.
    void afficher(std::vector<EntreePalette> entrees, int surlignee, bool touches);
    void setSurlignee(int surlignee);
    // Tells assistive technologies that the highlighted entry is the one the keys now stand on,
    // as the focus moving to it would, once its row is in view.
    void annoncerSurlignee();

    // Brings the entry into view, over 120 ms: its bottom edge at the end of the view when
    // `versLeBas`, its top edge at the start otherwise; nothing when it is already whole in view.
    // The first entry shows the top of the list.
    void montrer(int index, bool versLeBas);

    // The row of entry `index` while it is in view, else null.
    LignePalette *ligne(int index) const;
    const std::vector<EntreePalette> &entrees() const { return m_entrees; }
    // Where the entry's row stands in the list's content.
    QRect rectEntree(int index) const;

signals:
    // The pointer moved onto the row of that entry.
    void survolee(int index);
    // The row of that entry was pressed.
    void activee(int index);

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void calculer();
    void placer();
    void annoncerSiPlacee();

    std::vector<EntreePalette> m_entrees;
    // Per entry: the top of its row, and of its group header when one precedes it (else -1).
    std::vector<int> m_hauts;
    std::vector<int> m_entetes;
    int m_hauteur = 0;
    int m_surlignee = -1;
    // The highlight is to be told once its row is placed.
    bool m_aAnnoncer = false;
    bool m_touches = true;
    QWidget *m_contenu;
    std::vector<LignePalette *> m_lignes;
    std::vector<Libelle *> m_titres;
    QPointer<QVariantAnimation> m_defilement;
};
