// A sample quota system in a fixture root: fstab, mtab, accounts and the quota tools.
#pragma once

#include <ovktest/systemrootfixture.h>

#include <QByteArray>
#include <QString>

class QuotaSystemTree
{
public:
    QuotaSystemTree();

    SystemRootFixture &root() { return m_root; }
    bool isValid() const { return m_valid; }

    static QByteArray fstab();
    static QByteArray mtab();
    static QByteArray blkidListing();

    // Takes /etc/mtab away, as on a minimal system; its records move to /proc/self/mounts
    // when present, else no mount table is left.
    bool useKernelMountTable(bool present = true);
    // What "mount ... -o remount" leaves in /etc/mtab, or in /proc/self/mounts
    // without one; without it the table stays.
    bool setMtabAfterRemount(const QByteArray &mtab);
    // What /etc/fstab held when "mount ... -o remount" last ran.
    QByteArray fstabAtLastRemount();
    // The quota file quotacheck creates (logical path), or nothing.
    bool setQuotacheck(const QString &createdFile, int exitCode = 0,
                       const QByteArray &errorOutput = QByteArray());

private:
    SystemRootFixture m_root;
    bool m_valid = false;
};
