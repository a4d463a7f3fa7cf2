// A scripted stand-in for the kernel's quota call, installed as the QuotaCtl backend.
#pragma once

#include "quotactl.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>

#include <tuple>

// One fake is active at a time: the constructor installs it and the destructor restores the
// default backend. Quota of a type is off on every device until setQuotaOn(); while it is off,
// every command on it fails with ESRCH. Every call is recorded, failed ones included.
class QuotactlFake
{
public:
    struct Call
    {
        int commandWord = 0;
        int command = 0; // Q_GETFMT, Q_GETINFO, ...
        int type = 0;
        QByteArray device; // the bytes received, without the final NUL
        int id = 0;
        int error = 0;    // 0 for a call that succeeded, else its errno
        if_dqblk quota{}; // Q_SETQUOTA: the structure given; Q_GETQUOTA: the answer
        if_dqinfo info{}; // Q_SETINFO: the structure given; Q_GETINFO: the answer
        quint32 format = 0;
    };

    QuotactlFake();
    ~QuotactlFake();
    QuotactlFake(const QuotactlFake &) = delete;
    QuotactlFake &operator=(const QuotactlFake &) = delete;

    // Quota of the type is on for the device, in the given format, with these grace periods.
    void setQuotaOn(const QString &device, int type, const if_dqinfo &info = if_dqinfo{},
                    quint32 format = QFMT_VFS_V1);
    void setQuotaOff(const QString &device, int type);
    // The answer of Q_GETQUOTA for an id, also while quota is off; ids without one read as zero.
    void setQuota(const QString &device, int type, int id, const if_dqblk &quota);
    // Calls that match fail with the errno, before any other rule. A command of 0 matches every
    // command, an id of -1 every id.
    void setFailure(const QString &device, int type, int err, int command = 0, int id = -1);
    void clearFailures();
    // When set (the default), a failing read scribbles over the caller's structure first.
    void setScribbleOnFailure(bool scribble);

    // The state after the set calls: a set stores the fields its valid flags name.
    if_dqblk quota(const QString &device, int type, int id) const;
    if_dqinfo info(const QString &device, int type) const;

    QList<Call> calls() const;
    // Q_SETINFO and Q_SETQUOTA calls only.
    QList<Call> setCalls() const;
    int count(int command) const;
    void clearCalls();
    // Off, calls are only counted, so a benchmark measures its own allocations, not the log's.
    void setCallLog(bool kept);

private:
    struct Failure
    {
        QByteArray device;
        int type = 0;
        int err = 0;
        int command = 0;
        int id = -1;
    };
    using Key = std::tuple<QByteArray, int>;
    using QuotaKey = std::tuple<QByteArray, int, int>;

    static int backend(int commandWord, const char *special, int id, caddr_t address);
    int answer(int commandWord, const char *special, int id, caddr_t address);
    void record(const Call &call);

    mutable QMutex m_mutex;
    // Present while quota of the type is on.
    QMap<Key, quint32> m_formats;
    QMap<Key, if_dqinfo> m_infos;
    QMap<QuotaKey, if_dqblk> m_quotas;
    QList<Failure> m_failures;
    QList<Call> m_calls;
    QMap<int, int> m_counts;
    bool m_callLog = true;
    bool m_scribble = true;
};
