// A sample quota system in a fixture root: fstab, mtab, accounts and the quota tools.
#include "quotasystemtree.h"

// Lays out a small, consistent quota system for tests and lets them vary it. The constructor
// writes the tables, accounts and quota files and installs fake blkid, mount, quotaon, quotaoff
// and quotacheck programs; a step that fails ends the chain and leaves isValid() false. The static
// functions hold the table texts, which refer to the same devices in different ways. The fake
// mount and the test share files under /.fake, which carry the staged mount table in and the fstab
// snapshot out.
QuotaSystemTree::QuotaSystemTree()
{
    FakeProgramBehaviour blkid;
    blkid.standardOutput = blkidListing();
    FakeProgramBehaviour mount;
    // A run of mount first saves the current fstab, then installs the staged mount table if there
    // is one. The -L test is needed because -e is false for a dangling link; without /etc/mtab in
    // either form the table goes to /proc/self/mounts.
    mount.extraShell = "mkdir -p \"$OVK_ROOT/.fake\" && "
                       "cp \"$OVK_ROOT/etc/fstab\" \"$OVK_ROOT/.fake/fstab.at-remount\"; "
                       "if [ -f \"$OVK_ROOT/.fake/mtab.after\" ]; then "
                       "if [ -e \"$OVK_ROOT/etc/mtab\" ] || [ -L \"$OVK_ROOT/etc/mtab\" ]; then "
                       "cp \"$OVK_ROOT/.fake/mtab.after\" \"$OVK_ROOT/etc/mtab\"; "
                       "else cp \"$OVK_ROOT/.fake/mtab.after\" \"$OVK_ROOT/proc/self/mounts\"; "
                       "fi; fi";
    m_valid = m_root.isValid() && m_root.writeFile(QStringLiteral("/etc/fstab"), fstab())
              && m_root.writeFile(QStringLiteral("/etc/mtab"), mtab())
              && m_root.writeFile(QStringLiteral("/etc/passwd"),
                                  "root:x:0:0:root:/root:/bin/bash\n"
                                  "daemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n"
                                  "alice:x:1000:1000:Alice:/home/alice:/bin/bash\n"
                                  "bob:x:1001:1001:Bob:/home/bob:/bin/bash\n"
                                  "nobody:x:65534:65534:nobody:/nonexistent:/usr/sbin/nologin\n")
              && m_root.writeFile(QStringLiteral("/etc/group"),
                                  "root:x:0:\nstaff:x:50:alice,bob\nusers:x:100:\n")
              && m_root.writeFile(QStringLiteral("/home/aquota.user"), "")
              && m_root.writeFile(QStringLiteral("/home/aquota.group"), "")
              && m_root.makeDirectory(QStringLiteral("/srv"))
              && m_root.fakeProgram(QStringLiteral("blkid"), blkid)
              && m_root.fakeProgram(QStringLiteral("mount"), mount)
              && m_root.fakeProgram(QStringLiteral("quotaon"))
              && m_root.fakeProgram(QStringLiteral("quotaoff")) && setQuotacheck(QString());
}

// Mixes the forms a parser meets: comments, a blank line, tabs, tags, a plain path and an escaped
// space, which reaches the file as \040. /home has both quota options, /srv has none.
QByteArray QuotaSystemTree::fstab()
{
    return "# /etc/fstab: static file system information.\n"
           "#\n"
           "# <file system> <mount point>   <type>  <options>       <dump>  <pass>\n"
           "UUID=1111-aaaa\t/\text4\terrors=remount-ro\t0\t1\n"
           "\n"
           "/dev/sda10  /srv  ext4  defaults  0  2\n"
           "UUID=5555 /home ext4 defaults,usrquota,grpquota 0 2\n"
           "LABEL=backup /backup xfs defaults 0 0\n"
           "UUID=4444 /media/usb\\040stick ext4 noauto,user 0 0\n"
           "proc /proc proc defaults 0 0\n";
}

// Lists device paths where fstab has tags, so a match needs the blkid listing: UUID=5555 leads to
// /dev/sdb1, mounted on /home. The USB stick is in fstab but not mounted here.
QByteArray QuotaSystemTree::mtab()
{
    return "/dev/sda1 / ext4 rw,relatime,errors=remount-ro 0 0\n"
           "/dev/sda10 /srv ext4 rw,relatime 0 0\n"
           "/dev/sdb1 /home ext4 rw,relatime,usrquota,grpquota 0 0\n"
           "/dev/sdc1 /backup xfs rw 0 0\n"
           "proc /proc proc rw 0 0\n";
}

QByteArray QuotaSystemTree::blkidListing()
{
    // The labelled device comes first, so a search through the text would find its label; its
    // PARTUUID is the UUID of the root device, and the root device's PARTUUID its UUID.
    return "/dev/sdb1: LABEL=\"/dev/sda1: x\" UUID=\"5555\" TYPE=\"ext4\" PARTUUID=\"1111-aaaa\"\n"
           "/dev/sda1: UUID=\"1111-aaaa\" TYPE=\"ext4\" PARTUUID=\"5555\"\n"
           "/dev/sda10: UUID=\"2222\" TYPE=\"ext4\"\n"
           "/dev/sdc1: LABEL=\"backup\" TYPE=\"xfs\"\n"
           "/dev/sdd1: UUID=\"4444\" TYPE=\"ext4\"\n";
}

bool QuotaSystemTree::useKernelMountTable(bool present)
{
    // The table is read before the file is removed, as its text is what moves to the kernel's
    // path.
    const QByteArray table = m_root.readFile(QStringLiteral("/etc/mtab"));
    return m_root.remove(QStringLiteral("/etc/mtab"))
           && (!present || m_root.writeFile(QStringLiteral("/proc/self/mounts"), table));
}

bool QuotaSystemTree::setMtabAfterRemount(const QByteArray &mtab)
{
    // Has no effect until mount runs. The fake copies the staged file and does not remove it, so
    // later runs install it again.
    return m_root.writeFile(QStringLiteral("/.fake/mtab.after"), mtab);
}

QByteArray QuotaSystemTree::fstabAtLastRemount()
{
    // The snapshot comes from the fake mount and is overwritten by its next run, so it shows
    // whether fstab was changed before the remount.
    return m_root.readFile(QStringLiteral("/.fake/fstab.at-remount"));
}

bool QuotaSystemTree::setQuotacheck(const QString &createdFile, int exitCode,
                                    const QByteArray &errorOutput)
{
    FakeProgramBehaviour behaviour;
    behaviour.exitCode = exitCode;
    behaviour.standardError = errorOutput;
    // For /srv/aquota.user the fake runs touch on $OVK_ROOT/srv/aquota.user. The directory must
    // exist already, because touch does not create it. An empty path leaves a program that creates
    // nothing.
    if (!createdFile.isEmpty())
        behaviour.extraShell = "touch \"$OVK_ROOT" + createdFile.toLocal8Bit() + "\"";
    return m_root.fakeProgram(QStringLiteral("quotacheck"), behaviour);
}
