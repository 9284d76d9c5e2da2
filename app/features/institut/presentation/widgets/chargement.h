#pragma once

class QWidget;

// What the settings pages show while their data first loads: a progress indicator, centred.
QWidget *indicateurChargement();
