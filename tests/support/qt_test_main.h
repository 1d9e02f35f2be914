#pragma once

#include "test_environment.h"

#include <QApplication>
#include <QTest>

// Like QTEST_MAIN, but with the private test environment prepared first.
#define TARN_QTEST_MAIN(TestClass)                                                                 \
    int main(int argc, char** argv) {                                                              \
        tarn::test::prepareTestEnvironment();                                                      \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestClass tc;                                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
