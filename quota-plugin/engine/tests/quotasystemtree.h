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

    // What "mount ... -o remount" leaves in /etc/mtab; without it the table stays.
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
