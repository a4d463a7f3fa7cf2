// Reading and writing the expiration template file with libconfig.
#pragma once

#include <QString>

#include <exception>
#include <functional>

class ElementData;

namespace libconfig {
class Config;
class Setting;
} // namespace libconfig

// The logical path of the template file; resolved through SystemRoot where it is opened.
extern const QString templatesFilePath;

class LocalPolicyTemplateFile
{
public:
    LocalPolicyTemplateFile() = delete;

    // Reads templatesFilePath into config. On failure the message says why.
    static bool read(libconfig::Config &config, QString *message);
    // Writes config in place of the file, atomically; on failure the old file stays as it was.
    static bool write(const libconfig::Config &config, QString *message);

    // The index of the template group called name among the members of root, or -1. Names are
    // compared member by member, never through libconfig's path look-up.
    static int indexOf(const libconfig::Setting &root, const QString &name);
    // Whether any member of root, template or not, is called name.
    static bool isTaken(const libconfig::Setting &root, const QString &name);
    // A libconfig setting name: an ASCII letter or "*", then ASCII letters, digits, "-", "_", "*".
    static bool isValidName(const QString &name);

    // Inserts the settings found in the template group as qlonglong values under their keys.
    static void readTemplate(const libconfig::Setting &group, ElementData &record);
    // Appends a group called name to root with a setting for every key the record holds.
    // Throws libconfig's exceptions; the callers run it inside guard().
    static void addTemplate(libconfig::Setting &root, const QString &name,
                            const ElementData &record);

    // Reads the file, lets change edit its root and writes the result. A failed read, an edit
    // that returns false with its message, a failed write and every exception (worded with
    // name) give false.
    static bool edit(const QString &name, QString *message,
                     const std::function<bool(libconfig::Setting &root, QString *message)> &change);

    // Runs work, turning every exception into false and a message.
    template<typename Work>
    static bool guard(Work work, QString *message, const QString &name)
    {
        try {
            return work();
        } catch (const std::exception &exception) {
            *message = exceptionMessage(exception, name);
            return false;
        } catch (...) {
            *message = exceptionMessage(std::exception(), name);
            return false;
        }
    }

    static QString exceptionMessage(const std::exception &exception, const QString &name);
    static QString notExistsMessage(const QString &name);
    static QString alreadyExistsMessage(const QString &name);
    static QString invalidNameMessage(const QString &name);
    static QString undefinedTargetMessage();
};
