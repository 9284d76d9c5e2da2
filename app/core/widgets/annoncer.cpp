/*
 * Passes a message to the announcement host obtained for the context, or drops it without one.
 */
#include "core/widgets/annoncer.h"

#include "core/widgets/hote_annonces.h"

void annoncer(QWidget *contexte, const QString &message, OptionsAnnonce options)
{
    if (!contexte)
        return;
    HoteAnnonces::pour(contexte)->montrer(contexte, message, std::move(options));
}
