// The object the console obtains from the quota plugin library.
#pragma once

#include <ovk/plugin.h>

class QuotaPlugin : public Plugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "vorn-admin-ovk/0.0")
    Q_INTERFACES(Plugin)
public:
    explicit QuotaPlugin(QObject *parent = nullptr);
    ~QuotaPlugin() override;
};
