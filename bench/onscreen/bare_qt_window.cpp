// The smallest Qt Widgets program that shows one window: the yardstick for how long the
// player takes from its start to its first picture on screen.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(350, 240);
    window.show();
    return application.exec();
}
