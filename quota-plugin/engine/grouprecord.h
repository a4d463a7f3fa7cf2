// One entry of the group file.
#pragma once

#include <QString>
#include <QStringList>

struct GroupRecord
{
    QString name;
    QString password;
    unsigned int gid = 0;
    QStringList members;
};
