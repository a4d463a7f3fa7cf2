// Asks the window manager tool to reboot the computer, on behalf of the desktop user.
#pragma once

#include "programrunner.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QWidget;

class RebootRequest
{
    Q_DECLARE_TR_FUNCTIONS(RebootRequest)

public:
    RebootRequest() = delete;

    static QString tool();
    static QStringList toolArguments();

    // The caller's environment with the runtime directory of the user who ran sudo.
    static QProcessEnvironment environment(const QProcessEnvironment &caller
                                           = QProcessEnvironment::systemEnvironment());

    // Runs the tool on the calling thread, waiting up to the system root's wait limit.
    static ProgramRunner::Result run();
    // What went wrong, naming the tool; empty for a run that succeeded.
    static QString failureMessage(const ProgramRunner::Result &result);
    // Runs the tool and reports a failure in a warning box on the parent; true on success.
    static bool perform(QWidget *parent);
};
