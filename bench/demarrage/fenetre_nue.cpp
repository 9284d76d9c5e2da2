// The floor of the start-up: a bare Qt Widgets window of the application's size.

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget fenetre;
    fenetre.setObjectName(QStringLiteral("fenetre_nue"));
    fenetre.resize(1280, 800);
    fenetre.show();
    return application.exec();
}
