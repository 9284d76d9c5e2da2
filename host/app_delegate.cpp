#include "host/app_delegate.h"

#include <QApplication>

AppDelegate::AppDelegate(QApplication &application)
    : QObject(&application)
{
    application.setQuitOnLastWindowClosed(true);
}
