// Reads the password complexity policy from the pam_cracklib lines of common-password.
#pragma once

#include <ovk/regexphandler.h>
#include <ovk/tasks.h>

#include <QCoreApplication>

// Reads the complexity settings into the task's record: run() gives a nested handler to the file
// reader, and the handler fills the record from the lines that name the module.
class Element;
class ElementData;

class LocalPolicyPasswordComplexityReadTask : public ReadPropertyHeavyTask
{
    Q_DECLARE_TR_FUNCTIONS(LocalPolicyPasswordComplexityReadTask)

public:
    class LoginReaderRegExpHandler : public RegExpHandler
    {
    public:
        explicit LoginReaderRegExpHandler(ElementData *record);
        ~LoginReaderRegExpHandler() override;

        bool handleRegExp(QByteArray *line) override;
        bool isFound() const;

    private:
        // Not owned, and must outlive the handler, which writes to it from its constructor on.
        ElementData *record = nullptr;
        bool found = false;
    };

    explicit LocalPolicyPasswordComplexityReadTask(Element *element);
    ~LocalPolicyPasswordComplexityReadTask() override;

    void run() override;
};
