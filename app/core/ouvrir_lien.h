#pragma once

#include "toolkit/providers/provider.h"

#include <QCoroTask>
#include <QUrl>

#include <functional>

// Opens a link in the system's browser, outside the application; answers whether the system took it.
using OuvrirLien = std::function<QCoro::Task<bool>(QUrl)>;

extern const toolkit::Provider<OuvrirLien> ouvrirLienProvider;
