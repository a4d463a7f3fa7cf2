// Test entry points: offscreen platform, UTF-8 locale codec, sandboxed settings,
// synchronous task observer.
#pragma once

#include "settingssandbox.h"

#include <ovk/taskobserver.h>

#include <QApplication>
#include <QTextCodec>
#include <QtTest>

namespace OvkTest {

// Must run before the application object exists, because Qt picks its platform plugin while
// QApplication is constructed. A value already set in the environment is kept, so a test can still
// be run on a real display.
inline void prepareEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Needs a constructed application, since its instance is passed on when the observer is requested.
inline void prepareApplication()
{
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    TaskObserver::instance(QCoreApplication::instance())->setMode(TaskObserver::Synchronous);
}

} // namespace OvkTest

// The order of the declarations matters: the environment comes before the application, and the
// test object comes last. It is therefore destroyed first, while the settings directory and the
// application still exist.
#define OVK_TEST_MAIN_IMPL(TestObject, ApplicationClass)                                           \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        OvkTest::prepareEnvironment();                                                             \
        ApplicationClass app(argc, argv);                                                          \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        SettingsSandbox settingsSandbox;                                                           \
        OvkTest::prepareApplication();                                                             \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }

#define OVK_TEST_MAIN(TestObject) OVK_TEST_MAIN_IMPL(TestObject, QApplication)
// For tests that create no widgets, because QCoreApplication loads no platform plugin.
#define OVK_TEST_GUILESS_MAIN(TestObject) OVK_TEST_MAIN_IMPL(TestObject, QCoreApplication)
