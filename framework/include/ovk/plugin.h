// The object a console plugin hands to the host.
#pragma once

#include "ovkcommon_export.h"

#include <QList>
#include <QObject>
#include <QString>

class Module;

class OVK_COMMON_EXPORT Plugin : public QObject
{
    Q_OBJECT
public:
    explicit Plugin(QObject *parent = nullptr);
    ~Plugin() override;

    qint64 flags = 0;
    QString title;
    QString description;
    QList<Module *> modules;

    virtual bool isValid() const;
    // Why isValid() is false, for the administrator; empty when valid.
    virtual QString invalidReason() const;
};

#define OvkPlugin_iid "vorn-admin-ovk/0.0"
Q_DECLARE_INTERFACE(Plugin, OvkPlugin_iid)
