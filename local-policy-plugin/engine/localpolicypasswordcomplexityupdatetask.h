// Writes the password complexity policy into the pam_cracklib profile and common-password.
#pragma once

#include <ovk/regexphandler.h>
#include <ovk/tasks.h>

#include <QCoreApplication>

// Declares an update task together with the line handler nested in it. The handler keeps a pointer
// to a policy record and a flag that starts false, which isFound() exposes to the code that ran
// the handler over a file.
class Element;
class ElementData;

class LocalPolicyPasswordComplexityUpdateTask : public UpdateTask
{
    Q_DECLARE_TR_FUNCTIONS(LocalPolicyPasswordComplexityUpdateTask)

public:
    class LoginRewriterRegExpHandler : public RegExpHandler
    {
    public:
        explicit LoginRewriterRegExpHandler(ElementData *record);
        ~LoginRewriterRegExpHandler() override;

        // Receives the line by pointer, so an implementation can replace its text in place.
        bool handleRegExp(QByteArray *line) override;
        bool isFound() const;

    private:
        ElementData *record = nullptr;
        bool found = false;
    };

    LocalPolicyPasswordComplexityUpdateTask(Element *element, ElementData *data);
    ~LocalPolicyPasswordComplexityUpdateTask() override;

    void run() override;
    void afterRun() override;
};
