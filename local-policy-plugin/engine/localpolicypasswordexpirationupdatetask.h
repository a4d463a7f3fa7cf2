// Writes the default password expiration policy into login.defs and the useradd defaults.
#pragma once

#include <ovk/regexphandler.h>
#include <ovk/tasks.h>

#include <QCoreApplication>

// Declares an update task together with two handler classes that share the same line-by-line
// interface. A handler gets each line through handleRegExp() and what is left through
// finalHandleRegExp(), both by pointer, so it can change the bytes in place. Each handler has its
// own record pointer and its own mask.
class Element;
class ElementData;

class LocalPolicyPasswordExpirationUpdateTask : public UpdateTask
{
    Q_DECLARE_TR_FUNCTIONS(LocalPolicyPasswordExpirationUpdateTask)

public:
    class LoginRewriterRegExpHandler : public RegExpHandler
    {
    public:
        explicit LoginRewriterRegExpHandler(ElementData *record);
        ~LoginRewriterRegExpHandler() override;

        bool handleRegExp(QByteArray *line) override;
        bool finalHandleRegExp(QByteArray *tail) override;

    private:
        ElementData *record = nullptr;
        // Starts at zero in each handler object, so marks from one file do not carry over to
        // another handler.
        quint64 seenMask = 0;
    };

    class UseraddRewriterRegExpHandler : public RegExpHandler
    {
    public:
        explicit UseraddRewriterRegExpHandler(ElementData *record);
        ~UseraddRewriterRegExpHandler() override;

        bool handleRegExp(QByteArray *line) override;
        bool finalHandleRegExp(QByteArray *tail) override;

    private:
        ElementData *record = nullptr;
        quint64 seenMask = 0;
    };

    LocalPolicyPasswordExpirationUpdateTask(Element *element, ElementData *data);
    ~LocalPolicyPasswordExpirationUpdateTask() override;

    void run() override;
    void afterRun() override;
};
