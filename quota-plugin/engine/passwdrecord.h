// One entry of the passwd file.
#pragma once

#include <QString>

struct PasswdRecord
{
    QString name;
    QString password;
    unsigned int uid = 0;
    unsigned int gid = 0;
    QString gecos;
    QString home;
    QString shell;
};
