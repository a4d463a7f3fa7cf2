// Writes the account lockout policy into the pam_tally profile and the generated common-auth.
#pragma once

#include <ovk/regexphandler.h>
#include <ovk/tasks.h>

#include <QCoreApplication>

// Writes the lockout settings from the task's record: run() has a nested handler rewrite the
// module lines of the profile, then passes the outcome on for the generated file.
class Element;
class ElementData;

class LocalPolicyLockoutUpdateTask : public UpdateTask
{
    Q_DECLARE_TR_FUNCTIONS(LocalPolicyLockoutUpdateTask)

public:
    class LoginRewriterRegExpHandler : public RegExpHandler
    {
    public:
        explicit LoginRewriterRegExpHandler(ElementData *record);
        ~LoginRewriterRegExpHandler() override;

        bool handleRegExp(QByteArray *line) override;
        bool isFound() const;

    private:
        // Not owned. It is the task's data or a local of run(), and must outlive the handler.
        ElementData *record = nullptr;
        bool found = false;
    };

    LocalPolicyLockoutUpdateTask(Element *element, ElementData *data);
    ~LocalPolicyLockoutUpdateTask() override;

    void run() override;
};
