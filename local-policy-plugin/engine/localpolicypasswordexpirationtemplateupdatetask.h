// Rewrites one expiration template, under its old or a new name.
#pragma once

#include <ovk/tasks.h>

#include <QString>

class LocalPolicyPasswordExpirationTemplateUpdateTask : public UpdateTask
{
public:
    LocalPolicyPasswordExpirationTemplateUpdateTask(Element *element, ElementData *data);
    ~LocalPolicyPasswordExpirationTemplateUpdateTask() override;

    void run() override;
    void afterRun() override;

private:
    // Taken from the row when the task is made, so run() does not read the tree.
    bool m_hasTarget = false;
    QString m_oldName;
};
