#pragma once

#include <QString>

class QWidget;

// Copies the client's number (in its national form when it is a French one) to the clipboard and
// says so; nothing is dialled.
void appelerClient(QWidget *contexte, const QString &telephone);
