// One run of the console: host, controller, presenter and window, started and ended in order.
#include "consolesession.h"

#include "consolecontroller.h"
#include "consolehost.h"
#include "consoleoptions.h"
#include "mainwindow.h"
#include "messagepresenter.h"

#include <ovk/element.h>

// Starts the host first and adds controller, presenter and window only if that succeeds and no
// tree dump is wanted. finish() takes them apart again and also runs from the destructor. Until
// start() has created them, controller() and window() return null.
ConsoleSession::ConsoleSession()
    : m_host(new ConsoleHost)
{}

ConsoleSession::~ConsoleSession()
{
    finish();
}

bool ConsoleSession::start(const ConsoleOptions &options)
{
    if (!m_host->start(options))
        return false;
    if (options.dumpTree)
        return true;
    m_controller.reset(new ConsoleController(m_host.get()));
    m_presenter.reset(new MessagePresenter);
    m_window.reset(new MainWindow(m_host.get(), m_controller.get(), m_presenter.get()));
    m_window->show();
    m_controller->select(m_host->localComputer(), ConsoleController::InternalSource);
    return true;
}

void ConsoleSession::finish()
{
    if (m_controller)
        m_controller->prepareClose(nullptr);
    // The window holds pointers to the others, so it goes first, and the host is torn down last.
    m_window.reset();
    m_controller.reset();
    m_presenter.reset();
    if (m_host)
        m_host->teardown();
}

ConsoleHost *ConsoleSession::host() const
{
    return m_host.get();
}

ConsoleController *ConsoleSession::controller() const
{
    return m_controller.get();
}

MainWindow *ConsoleSession::window() const
{
    return m_window.get();
}
