// Reads fstab, mtab, passwd, group and the blkid listing once and keeps them for one task.
#pragma once

#include "grouprecord.h"
#include "mountrecord.h"
#include "passwdrecord.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class BufferData : public QObject
{
    Q_OBJECT
public:
    explicit BufferData(QObject *parent = nullptr);
    ~BufferData() override;

    QList<MountRecord> fstab();
    QList<MountRecord> mtab();
    QStringList blkid();
    QList<PasswdRecord> users();
    QList<GroupRecord> groups();

    // Forgets everything read, so the next getters read their sources afresh.
    void clear();

signals:
    void error(QString message);

private:
    // A failure names reportedPath when given: the table asked for, not the one tried last.
    QList<MountRecord> readMountFile(const QString &path, const QString &reportedPath = QString());
    QList<PasswdRecord> readPasswd();
    QList<GroupRecord> readGroups();
    QStringList readBlkid();

    QList<MountRecord> m_fstab;
    QList<MountRecord> m_mtab;
    QStringList m_blkid;
    QList<PasswdRecord> m_users;
    QList<GroupRecord> m_groups;
    bool m_fstabLoaded = false;
    bool m_mtabLoaded = false;
    bool m_blkidLoaded = false;
    bool m_usersLoaded = false;
    bool m_groupsLoaded = false;
};
