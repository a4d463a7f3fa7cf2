// The quota engine's working object: devices (through its discovery), limits, switching, fstab.
#pragma once

#include "bufferdata.h"
#include "devicequota.h"
#include "memorysizetransfer.h"
#include "quotactl.h"
#include "quotadevicediscovery.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>

class AbstractElementData;
class GeneralData;
class GroupData;
class UserData;
struct DeviceQuotaState;

class QuotaManager : public QObject
{
    Q_OBJECT
public:
    explicit QuotaManager(QObject *parent = nullptr);
    ~QuotaManager() override;

    // Devices.
    QString resolveDevice(const QString &source, const QStringList &lines) const;
    QStringList fstabDevices();
    QStringList devices();
    QString fileSystemType(const QString &device);
    QString mountPoint(const QString &device);
    QStringList mountOptions(const QString &device, const QString &file);
    bool hasQuotaOption(const QString &device, int type, const QString &file);
    bool isMountedWithQuota(const QString &device, int type);
    bool quotaFileExists(const QString &device, int type);
    bool isQuotaOn(const QString &device, int type);
    int uid(const QString &name);
    int gid(const QString &name);
    QStringList userNames();
    QStringList groupNames();

    // Limits.
    DeviceQuota readQuota(const QString &device, int id, int type);
    UserData *readUserData(const QString &name);
    GroupData *readGroupData(const QString &name);
    QList<AbstractElementData *> readAllUsers();
    QList<AbstractElementData *> readAllGroups();
    void updateUserData(const UserData &data);
    void updateGroupData(const GroupData &data);
    void updateQuota(const AbstractElementData &data, int type);

    // Switching.
    bool remount(const QString &device);
    bool quotaOnOff(const QString &device, int type, bool on);
    bool createQuotaFiles(const QString &device, int type);
    bool writeFstab(const QString &device, const QString &option, bool add);
    bool setFstabQuotaOption(const QString &device, int type, bool add);
    DeviceQuotaState deviceQuotaState(const QString &device, int type);
    GeneralData *readGeneralData();
    bool setGraceTimes(const DeviceQuotaState &state, int type);
    bool applyDeviceQuotaState(const DeviceQuotaState &state, int type);
    void updateGeneralData(const GeneralData &data);

    // Type 0 is the user quota, matched by the usrquota option and the aquota.user file.
    static QString quotaOption(int type);
    static QString quotaFileName(int type);

signals:
    // One emission during a task is enough to fail it, as the collector reports Done only when it
    // gathered no messages.
    void error(QString error);

private:
    QString resolved(const QString &source);
    // Forgets what was read from the files, so the next query reads them afresh; the blkid
    // listing stays, since neither a remount nor a rewrite changes the devices.
    void forgetFiles();
    bool isQuotaDevice(const QString &device);
    // What a read asks of a device once and reuses for every account: the format probe, the
    // grace information and the quota file test, each with the messages it gave. Anything
    // that changes the device forgets them.
    struct DeviceProbe
    {
        bool quotaOn = false;
        QString probeMessage;
        bool infoRead = false;
        QStringList infoMessages;
        // The part of every account's record that depends on the device alone, grace periods
        // included once the information is read; copies share its texts.
        DeviceQuota shared;
        bool mounted = false;
    };
    DeviceProbe &probe(const QString &device, int type);
    // The quota file of the type in the device's mount point; empty when it is not mounted.
    QString quotaFilePath(const QString &device, int type);
    void forgetProbes();
    template<typename Record>
    Record *readAccount(const QString &name, int id, int type, const QStringList &deviceList);

    BufferData m_buffer;
    QuotaDeviceDiscovery m_discovery{m_buffer};
    QHash<QString, int> m_uids;
    QHash<QString, int> m_gids;
    bool m_uidsLoaded = false;
    bool m_gidsLoaded = false;
    QHash<QPair<QString, int>, DeviceProbe> m_probes;
    // The reads' kernel calls and size texts, made once for every account.
    QuotaCtl m_readCtl;
    MemorySizeTransfer m_transfer;
};
