// Reads the default password expiration policy from login.defs and the useradd defaults.
#pragma once

#include <ovk/regexphandler.h>
#include <ovk/tasks.h>

#include <QCoreApplication>
#include <QVariant>

// Declares a read task with two nested line handlers, one for each file it reads. Both write into
// the record of the task that creates them, so one pass over each file fills a single result.
class Element;
class ElementData;

class LocalPolicyPasswordExpirationReadTask : public ReadPropertyHeavyTask
{
    Q_DECLARE_TR_FUNCTIONS(LocalPolicyPasswordExpirationReadTask)

public:
    class LoginReaderRegExpHandler : public RegExpHandler
    {
    public:
        explicit LoginReaderRegExpHandler(ElementData *record);
        ~LoginReaderRegExpHandler() override;

        bool handleRegExp(QByteArray *line) override;

    private:
        ElementData *record = nullptr;
    };

    class UseraddReaderRegExpHandler : public RegExpHandler
    {
    public:
        explicit UseraddReaderRegExpHandler(ElementData *record);
        ~UseraddReaderRegExpHandler() override;

        bool handleRegExp(QByteArray *line) override;

    private:
        ElementData *record = nullptr;
    };

    explicit LocalPolicyPasswordExpirationReadTask(Element *element);
    ~LocalPolicyPasswordExpirationReadTask() override;

    static QVariant loginDefsValue(const QString &number);
    static QVariant useraddValue(const QString &setting, const QString &value);

    void run() override;
};
