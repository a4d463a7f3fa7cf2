<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>AbstractContainerElement</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quota is on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Used blocks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soft block limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hard block limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grace block period</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blocks time to force</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Used inodes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soft inode limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hard inode limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grace inode period</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inodes time to force</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordinary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System</source>
        <comment>plural</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AbstractElement</name>
    <message>
        <source>on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>off</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AbstractQuotaWidget</name>
    <message numerus="yes">
        <source> files</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>ON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In process of inclusion quota configuration file will be created. This process may take several minutes.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AbstractUsersGroupsWidget</name>
    <message>
        <source>Device:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filters</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BufferData</name>
    <message>
        <source>File %1 can not be open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Process %1 can not started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Process %1 can not finished</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CrontabReader</name>
    <message>
        <source>Can&apos;n open %1 file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 holds binary data and is not rewritten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;n create %1 file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 holds binary data</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceWidget</name>
    <message>
        <source>Device (from fstab)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Devices from fstab file which support quotas&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filesystem:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Filesystem current device&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Support the ability to set quota on this device&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to the quota inclusion form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blocks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Current memory consumption&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soft limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Memory limit at which the time is counted in the amount of the grace period. After this time the soft limit will become hard.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hard limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Memory limit that can not be exceeded under no circumstances&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time to force</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Time when the memory soft limit will become hard&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inodes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Current files consumption&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Files limit at which the time is counted in the amount of the grace period. After this time the soft limit will become hard.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Files limit that can not be exceeded under no circumstances&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Time when the files soft limit will become hard&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GeneralElement</name>
    <message>
        <source>Quota management</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General quota management settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GeneralWidget</name>
    <message>
        <source>General setings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Devices from fstab file which support quotas&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Devices (from fstab)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Filesystem current device&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filesystem:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Enable / disable quota support for users on this device&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Support quota for users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;The time that will be given to the user when the memory soft limit is exceeded. After the present time the soft limit will become hard&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Block grace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>H:mm:ss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;The time that will be given to the user when the files soft limit is exceeded. After the present time the soft limit will become hard&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inode grace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Enable / disable quota support for groups on this device&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Support quota for groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;The time that will be given to the group when the memory soft limit is exceeded. After the present time the soft limit will become hard&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;The time that will be given to the group when the files soft limit is exceeded. After the present time the soft limit will become hard&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source> weeks</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> days</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>*settings will be available after quotas are enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To apply the settings you must reboot system.
Reboot now?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In process of inclusion quota configuration files will be created. This process may take several minutes.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GroupQElement</name>
    <message>
        <source>Group quota settings: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GroupWidget</name>
    <message>
        <source>Quota on this device:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quota for groups on this device:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GroupsElement</name>
    <message>
        <source>Groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Groups quota management</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GroupsWidget</name>
    <message>
        <source>Groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>*To display all information enable quotas for groups on this device</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalGroupQuotaElement</name>
    <message>
        <source>Quota</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group quota settings: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalGroupQuotaModule</name>
    <message>
        <source>Support group quota settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalGroupQuotaWidget</name>
    <message>
        <source>Quota</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalUserQuotaElement</name>
    <message>
        <source>Quota</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User quota settings: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalUserQuotaModule</name>
    <message>
        <source>Support user quota settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalUserQuotaWidget</name>
    <message>
        <source>Quota</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MemorySizeTransfer</name>
    <message>
        <source>Bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kb</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mb</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gb</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NotificationsElement</name>
    <message>
        <source>Notifications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notifications settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NotificationsManager</name>
    <message>
        <source>The schedule &quot;%1&quot; of the task &quot;%2&quot; is not valid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The task &quot;%1&quot; can not be written to the schedule file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;n open %1 file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;n create %1 file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The task &quot;%1&quot; names the file %2, which cron reads, and is not written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 holds binary data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 is read by cron and is not written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 holds binary data and is not rewritten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 does not decode cleanly and is not rewritten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The text of the file %1 can not be written in its encoding</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NotificationsWidget</name>
    <message>
        <source>Notifications settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notifitations tasks (from cron)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add new task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete current task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notify</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dd.MM.yyyy H:mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expert mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configuration notifications for users and groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Users responsible for group disk usage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Descriptions of devices with disk quotas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At (day hours:minutes):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At (hours:minutes):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At (minutes):</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>w</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>d</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>weeks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read all groups list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read all users list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read genaral quota settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read group quota settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read user quota settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update general settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update group settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update user settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read notifications settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update notifications settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only an administrator can change the notifications settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QuotaCtl</name>
    <message>
        <source>The caller does not have the necessary rights (CAP_SYS_ADMIN) to perform the specified operation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File specified in special or addr not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No disk map was found for the specified user. Quota turned off in file system</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quota file specified in addr exist but is not a perpetual file or quota file specified in addr exist but is not on the file system of the specified in special</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrong value addr or special</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value special does not indicate on block device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attemp to execut Q_QUOTAON but another start is already in progress Q_QUOTAON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrong value cmd or type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Core assembled with parameter turned off CONFIG_QUOTA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown error while executing quotactl</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QuotaGeneralModule</name>
    <message>
        <source>Support system quota</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QuotaManager</name>
    <message>
        <source>Device %1 not mounted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknow file name %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device %1 is not a quota device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device %1 is not mounted with option %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quota file %1 not found on device %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Process %1 can not started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Process %1 can not finished</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Process %1 %2 return error %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown type option for createQuotaFiles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Process %1 %2 can not started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File %1 can not be open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device %1 has no entry in %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File %1 can not be created</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not rename %1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QuotaPlugin</name>
    <message>
        <source>LocalQuotaPlugin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Support quota for users and groups</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RebootRequest</name>
    <message>
        <source>The reboot tool %1 did not finish in time and was stopped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The reboot tool %1 could not be started: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The reboot tool %1 ended abnormally.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The reboot tool %1 failed with exit code %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The reboot tool %1 failed with exit code %2:
%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UserElement</name>
    <message>
        <source>User quota settings: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UserWidget</name>
    <message>
        <source>Quota on this device:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quota for user on this device:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UsersElement</name>
    <message>
        <source>Users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Users quota management</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UsersWidget</name>
    <message>
        <source>Users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>*To display all information enable quotas for users on this device</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
