// Reads the account lockout policy from the pam_tally lines of common-auth.
#pragma once

#include <ovk/regexphandler.h>
#include <ovk/tasks.h>

#include <QCoreApplication>

// Reads the lockout settings into the task's record: run() gives a nested handler to the file
// reader, and the handler fills the record from matching lines.
class Element;
class ElementData;

class LocalPolicyLockoutReadTask : public ReadPropertyHeavyTask
{
    Q_DECLARE_TR_FUNCTIONS(LocalPolicyLockoutReadTask)

public:
    class LoginReaderRegExpHandler : public RegExpHandler
    {
    public:
        explicit LoginReaderRegExpHandler(ElementData *record);
        ~LoginReaderRegExpHandler() override;

        bool handleRegExp(QByteArray *line) override;
        bool isFound() const;

    private:
        // Not owned, and must outlive the handler.
        ElementData *record = nullptr;
        // Stays true once a line has been handled.
        bool found = false;
    };

    explicit LocalPolicyLockoutReadTask(Element *element);
    ~LocalPolicyLockoutReadTask() override;

    void run() override;
};
