<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>LocalPolicyLockoutElement</name>
    <message>
        <source>Lockout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lockout account policy: pam_tally settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalPolicyLockoutElementWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use per user settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Per user settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t reset count on successful entry, only decrement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t reset counter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For user with uid=0 the counter is not incremented</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t use counter for user with uid=0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deny access if failed logins exeeds this number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number of failed logins:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always deny for n seconds after failed attempt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lock time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User will be locked out for the specified amount of time after he exceeded his maximum allowed attempts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unlock time:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalPolicyLockoutModule</name>
    <message>
        <source>Support account lockout policy</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalPolicyLockoutReadTask</name>
    <message>
        <source>&quot;%1&quot; not contain &quot;pam_tally&quot;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalPolicyLockoutUpdateTask</name>
    <message>
        <source>&quot;%1&quot; not contain &quot;pam_tally&quot;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalPolicyPasswordChangeElementWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import from template</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalPolicyPasswordChangeGlobalElementWidget</name>
    <message>
        <source>Expiration</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalPolicyPasswordChangeTemplateElementWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Template:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create expiration password policy template</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalPolicyPasswordComplexityElement</name>
    <message>
        <source>Complexity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password complexity policy: pam_cracklib settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalPolicyPasswordComplexityReadTask</name>
    <message>
        <source>&quot;%1&quot; not contain &quot;pam_cracklib&quot;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalPolicyPasswordComplexityUpdateTask</name>
    <message>
        <source>&quot;%1&quot; not contain &quot;pam_cracklib&quot;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalPolicyPasswordElement</name>
    <message>
        <source>Password policy</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalPolicyPasswordExpirationElement</name>
    <message>
        <source>Expiration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password expiration policy: passwd settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalPolicyPasswordExpirationTemplateElement</name>
    <message>
        <source>off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password expiration policy template: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalPolicyPasswordExpirationUpdateTask</name>
    <message>
        <source>Default password expiration policy will be applied only for new user creation</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalPolicyPasswordExpirtaionTemplatesElement</name>
    <message>
        <source>Expiration templates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min age</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max age</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warn age</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inactive age</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expire date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password expiration policy templates: passwd settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalPolicyPasswordModule</name>
    <message>
        <source>Support password expiration and complexity policies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expiration templates</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalPolicyPasswordStructureElementWidget</name>
    <message>
        <source>Complexity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check username</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check GECOS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enforce for root</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The minimum acceptable size for the new password (minimum 6 characters):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The minimum number of lower case letters in the new password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The minimum number of upper case letters in the new password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The minimum number of digits in the new password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The minimum number of other characters in the new password:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalPolicyPlugin</name>
    <message>
        <source>LocalPolicyPlugin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Support password and account policies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the templates file &quot;%1&quot; is missing</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalPolicySystemParametersElement</name>
    <message>
        <source>System parameters</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalPolicySystemParametersElementWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Executable bit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>exlatch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Macroses</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Macros lock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ptrace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ptrace lock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dorsk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dorsk lock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ulimits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ulimits lock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shutdown/reboot PC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shutdown/reboot PC lock for users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System commands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System commands lock for users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firewall</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable firewall</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mount control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Media mounting lock for unprivileged users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reboot Request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reboot required to have changes take effect. Continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The state of this parameter could not be read, so it cannot be changed here.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalPolicySystemParametersReadTask</name>
    <message>
        <source>Unable to open file &quot;%1&quot;, error: &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Process: &quot;%1 %2&quot;. Error: %3.
&quot;Not started&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Process: &quot;%1 %2&quot;. Error: %3.
&quot;Not finished&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output &quot;%1 %2&quot; is not valid</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalSystemParametersModule</name>
    <message>
        <source>System parameters</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalUserPolicyPasswordChangeElementWidget</name>
    <message>
        <source>Expiration</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalUserPolicyPasswordExpirationElement</name>
    <message>
        <source>User password policy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User password expiration policy: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalUserPolicyPasswordModule</name>
    <message>
        <source>Support user password expiration policy</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PaswordLifeWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The minimum number of days between password changes:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> d</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The maximum number of days between password changes:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The number of days of warning before a password change is required:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dissable an account after the password has been expired for a number of days:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account expire date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account expire date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dd.MM.yyyy</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Read default lockout account policy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update default lockout account policy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to read file &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to write file &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read default password complexity policy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update default password complexity policy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read default password expiration policy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create password expiration policy template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove password expiration policy template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read password expiration policy template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read password expiration policy template list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update password expiration policy template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update default password expiration policy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Process: &quot;%1 %2&quot;. Error: %3.
&quot;Not started&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Process: &quot;%1 %2&quot;. Error: %3.
&quot;Not finished&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Process: &quot;%1 %2&quot;. Exit code: %3.
&quot;%4&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read system parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output &quot;%1 %2&quot; is not valid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update system parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pam-auth-update left %1 out of &quot;%2&quot;: the policy is not in force</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fail write file &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fail parcing file: &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fail read file: &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid file format &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Template &quot;%1&quot; not exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Template &quot;%1&quot; already exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid template name &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internal error: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>undefined target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read user password expiration policy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System not use /etc/shadow for this account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update user password expiration policy</source>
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
</TS>
