// Keeps application settings of a test in a temporary directory.
#pragma once

#include <QTemporaryDir>

class SettingsSandbox
{
public:
    SettingsSandbox();
    ~SettingsSandbox();
    SettingsSandbox(const SettingsSandbox &) = delete;
    SettingsSandbox &operator=(const SettingsSandbox &) = delete;

    QString path() const;

private:
    QTemporaryDir m_directory;
};
