// The engine's door to the kernel's disk quota interface.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <sys/quota.h>
#include <sys/types.h>

class QuotaCtl : public QObject
{
    Q_OBJECT
public:
    using QuotactlFunction = int (*)(int, const char *, int, caddr_t);

    explicit QuotaCtl(QObject *parent = nullptr);
    ~QuotaCtl() override;

    bool setInfo(const QString &device, if_dqinfo &info, const int &type);
    bool setQuota(const QString &device, int id, if_dqblk &quota, const int &type);
    int getFormat(const QString &device, const int &type);
    if_dqinfo getInfo(const QString &device, const int &type);
    if_dqblk getQuota(const QString &device, int id, const int &type);

    static QString errorString(int err);

    // Replaces the kernel call; nullptr restores the default, which is the real quotactl under
    // the default system root and a call failing with ENOSYS under any other.
    static void setBackend(QuotactlFunction function);

signals:
    void error(QString err);
    void error(int err);

protected:
    void emitError(int err);

private:
    int call(int command, const QString &device, int id, const int &type, caddr_t address);

    // The last device's name as the kernel takes it: a list read asks one device many times.
    QString m_device;
    QByteArray m_special;
};
