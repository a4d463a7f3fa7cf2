// The object the console obtains from the local policy plugin library.
#pragma once

#include <ovk/plugin.h>

class LocalPolicyPlugin : public Plugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "vorn-admin-ovk/0.0")
    Q_INTERFACES(Plugin)
public:
    explicit LocalPolicyPlugin(QObject *parent = nullptr);
    ~LocalPolicyPlugin() override;

    bool isValid() const override;
    QString invalidReason() const override;
};
