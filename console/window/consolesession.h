// One run of the console: host, controller, presenter and window, started and ended in order.
#pragma once

#include <memory>

class ConsoleController;
class ConsoleHost;
class MainWindow;
class MessagePresenter;
struct ConsoleOptions;

class ConsoleSession
{
public:
    ConsoleSession();
    ~ConsoleSession();
    ConsoleSession(const ConsoleSession &) = delete;
    ConsoleSession &operator=(const ConsoleSession &) = delete;

    // Start-up up to the shown window with the local computer selected.
    bool start(const ConsoleOptions &options);
    // The teardown after the event loop: pages out of the window, window, host.
    void finish();

    ConsoleHost *host() const;
    ConsoleController *controller() const;
    MainWindow *window() const;

private:
    std::unique_ptr<ConsoleHost> m_host;
    std::unique_ptr<ConsoleController> m_controller;
    std::unique_ptr<MessagePresenter> m_presenter;
    std::unique_ptr<MainWindow> m_window;
};
