// Reading and writing the expiration template file with libconfig.
#include "localpolicytemplatefile.h"

#include <ovk/atomicfilewriter.h>
#include <ovk/elementdata.h>
#include <ovk/systemroot.h>

#include <QFile>
#include <QObject>

#include <cstdio>
#include <libconfig.h++>

#ifndef OVK_POLICY_DATA_DIR
#error "OVK_POLICY_DATA_DIR must name the installed data directory of the policy plugin"
#endif

const QString templatesFilePath
    = QStringLiteral(OVK_POLICY_DATA_DIR) + QLatin1Char('/') + QStringLiteral("templates.conf");

namespace {

// One row ties a setting in the file to a key in the record. A new row is enough to make both
// readTemplate() and addTemplate() handle another value.
struct TemplateSetting
{
    // Name inside the template group. It is part of the file format, so a changed name no longer
    // finds values in existing files.
    const char *setting;
    // Key of the same value in ElementData.
    const char *key;
};

// The order in which settings are read and written.
const TemplateSetting templateSettings[] = {{"passMaxDays", "maxInterval"},
                                            {"passMinDays", "minInterval"},
                                            {"passWarnAge", "warningInterval"},
                                            {"passInactAge", "inactiveInterval"},
                                            {"passExpireDate", "expireDate"}};

// QChar::isLetter() would also accept letters such as "é", which libconfig does not allow in a
// setting name.
bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

QString writeFailedMessage()
{
    return QObject::tr("Fail write file \"%1\"").arg(templatesFilePath);
}

} // namespace

bool LocalPolicyTemplateFile::read(libconfig::Config &config, QString *message)
{
    // libconfig takes a byte path, so the resolved path is encoded the way Qt encodes file names.
    const QByteArray path = QFile::encodeName(SystemRoot::path(templatesFilePath));
    try {
        config.readFile(path.constData());
    } catch (const libconfig::ParseException &) {
        *message = QObject::tr("Fail parcing file: \"%1\"").arg(templatesFilePath);
        return false;
    } catch (const libconfig::FileIOException &) {
        *message = QObject::tr("Fail read file: \"%1\"").arg(templatesFilePath);
        return false;
    } catch (const std::exception &) {
        *message = QObject::tr("Fail read file: \"%1\"").arg(templatesFilePath);
        return false;
    }
    return true;
}

bool LocalPolicyTemplateFile::write(const libconfig::Config &config, QString *message)
{
    const QString real = SystemRoot::path(templatesFilePath);
    const QString temporary = AtomicFileWriter::temporaryPathFor(real);
    if (temporary.isEmpty()) {
        *message = writeFailedMessage();
        return false;
    }
    // libconfig writes the temporary file; every write of the stream is checked before it
    // takes the place of the old file.
    std::FILE *stream = std::fopen(QFile::encodeName(temporary).constData(), "we");
    if (!stream) {
        QFile::remove(temporary);
        *message = writeFailedMessage();
        return false;
    }
    bool written = true;
    try {
        config.write(stream);
    } catch (...) {
        written = false;
    }
    written = std::fflush(stream) == 0 && !std::ferror(stream) && written;
    written = std::fclose(stream) == 0 && written;
    if (!written) {
        QFile::remove(temporary);
        *message = writeFailedMessage();
        return false;
    }
    // The message names the file only, as for every other failed write of it.
    if (!AtomicFileWriter::replaceWith(temporary, real, nullptr)) {
        *message = writeFailedMessage();
        return false;
    }
    return true;
}

bool LocalPolicyTemplateFile::edit(
    const QString &name, QString *message,
    const std::function<bool(libconfig::Setting &root, QString *message)> &change)
{
    return guard(
        [&]() {
            libconfig::Config config;
            return read(config, message) && change(config.getRoot(), message)
                   && write(config, message);
        },
        message, name);
}

// A plain setting with the same name is passed over, so -1 does not mean that the name is free;
// isTaken() answers that. The index holds only until members are added to or removed from root.
int LocalPolicyTemplateFile::indexOf(const libconfig::Setting &root, const QString &name)
{
    const int count = root.getLength();
    for (int index = 0; index < count; ++index) {
        const libconfig::Setting &member = root[index];
        // libconfig gives a null name for members that have none, so the pointer is tested before
        // it is converted.
        const char *memberName = member.getName();
        if (member.isGroup() && memberName && QString::fromUtf8(memberName) == name)
            return index;
    }
    return -1;
}

// Names must be unique within a libconfig group whatever the type of the member, so this check
// also counts plain settings, which indexOf() skips.
bool LocalPolicyTemplateFile::isTaken(const libconfig::Setting &root, const QString &name)
{
    const int count = root.getLength();
    for (int index = 0; index < count; ++index) {
        const char *memberName = root[index].getName();
        if (memberName && QString::fromUtf8(memberName) == name)
            return true;
    }
    return false;
}

bool LocalPolicyTemplateFile::isValidName(const QString &name)
{
    // The empty test comes first because at(0) needs at least one character. A digit may not lead:
    // "a9" passes and "9a" does not.
    if (name.isEmpty() || !(isAsciiLetter(name.at(0)) || name.at(0) == QLatin1Char('*')))
        return false;
    for (const QChar c : name) {
        if (!isAsciiLetter(c) && !(c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            && c != QLatin1Char('-') && c != QLatin1Char('_') && c != QLatin1Char('*'))
            return false;
    }
    return true;
}

// A setting missing from the group leaves its key out of the record, which keeps "not set" apart
// from 0. With only passMaxDays = 90L in the group, the record gains maxInterval = 90 and nothing
// else.
void LocalPolicyTemplateFile::readTemplate(const libconfig::Setting &group, ElementData &record)
{
    for (const TemplateSetting &setting : templateSettings) {
        long long value = 0;
        bool found = group.lookupValue(setting.setting, value);
        if (!found) {
            // A number written by hand without the "L" suffix is a plain integer setting,
            // which this libconfig does not give as a long long.
            int plain = 0;
            // On failure plain stays 0 and is copied to value, but found is then false and nothing
            // is inserted.
            found = group.lookupValue(setting.setting, plain);
            value = plain;
        }
        if (found)
            record.insert(QLatin1String(setting.key), static_cast<qlonglong>(value));
    }
}

void LocalPolicyTemplateFile::addTemplate(libconfig::Setting &root, const QString &name,
                                          const ElementData &record)
{
    // The add throws SettingNameException for a malformed name or one already present in root. The
    // group exists from here on, so an exception further down leaves it in the Config in memory.
    libconfig::Setting &group = root.add(name.toUtf8().constData(), libconfig::Setting::TypeGroup);
    for (const TemplateSetting &setting : templateSettings) {
        const QString key = QLatin1String(setting.key);
        // Values are stored as 64-bit settings, which libconfig writes with the "L" suffix, so the
        // first look-up in readTemplate() finds them again.
        if (record.contains(key))
            group.add(setting.setting, libconfig::Setting::TypeInt64)
                = static_cast<long long>(record.value(key).toLongLong());
    }
}

QString LocalPolicyTemplateFile::exceptionMessage(const std::exception &exception,
                                                  const QString &name)
{
    if (dynamic_cast<const libconfig::SettingNameException *>(&exception))
        return invalidNameMessage(name);
    if (dynamic_cast<const libconfig::ParseException *>(&exception))
        return QObject::tr("Fail parcing file: \"%1\"").arg(templatesFilePath);
    if (dynamic_cast<const libconfig::FileIOException *>(&exception))
        return QObject::tr("Fail read file: \"%1\"").arg(templatesFilePath);
    return QObject::tr("Invalid file format \"%1\"").arg(templatesFilePath);
}

QString LocalPolicyTemplateFile::notExistsMessage(const QString &name)
{
    return QObject::tr("Template \"%1\" not exists").arg(name);
}

QString LocalPolicyTemplateFile::alreadyExistsMessage(const QString &name)
{
    return QObject::tr("Template \"%1\" already exists").arg(name);
}

QString LocalPolicyTemplateFile::invalidNameMessage(const QString &name)
{
    return QObject::tr("Invalid template name \"%1\"").arg(name);
}

QString LocalPolicyTemplateFile::undefinedTargetMessage()
{
    return QObject::tr("Internal error: %1").arg(QObject::tr("undefined target"));
}
