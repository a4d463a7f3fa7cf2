// Keeps application settings of a test in a temporary directory.
#include "ovktest/settingssandbox.h"

#include <QCoreApplication>
#include <QSettings>

SettingsSandbox::SettingsSandbox()
{
    // QSettings builds its file location from these names and the paths below. The paths apply
    // only to QSettings objects created afterwards and only to user scope, so the sandbox must
    // come first.
    QCoreApplication::setOrganizationName(QStringLiteral("ovk-tests"));
    QCoreApplication::setApplicationName(QStringLiteral("ovk-test"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_directory.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_directory.path());
}

SettingsSandbox::~SettingsSandbox() = default;

QString SettingsSandbox::path() const
{
    return m_directory.path();
}
