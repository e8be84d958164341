#pragma once
// One QApplication per test process (CTest runs every test in a process of its own).
#include <QApplication>

inline QApplication &TestApp() {
    static int argc = 1;
    static char name[] = "ui_tests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}
