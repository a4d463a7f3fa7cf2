// Reads the schedule lines of a cron table file and writes a list of them back.
#pragma once

#include "crontabedit.h"
#include "crontabline.h"
#include "systemfilereader.h"

#include <QList>
#include <QObject>

#include <functional>

class CrontabReader : public QObject
{
    Q_OBJECT
public:
    explicit CrontabReader(QObject *parent = nullptr);
    ~CrontabReader() override;

    // A schedule line's fields; every field empty when the line is no schedule line.
    static CrontabLine parseLine(const QString &line);
    static QString formatLine(const CrontabLine &line);
    // The schedule lines of a file's content, in order.
    static QList<CrontabLine> parseContent(const QByteArray &content);
    // Picks the schedule lines that a written file's search path is for; empty picks all.
    using LineFilter = std::function<bool(const CrontabLine &line)>;
    // How write turns the file's content into one whose schedule lines are lines.
    static CrontabEdit planWrite(const QByteArray &content, const QList<CrontabLine> &lines,
                                 const LineFilter &needsSearchPath = LineFilter());
    static QByteArray renderWrite(const QByteArray &content, const CrontabEdit &edit,
                                  const QList<CrontabLine> &lines);

    // path is logical. result, when given, tells a missing file from one that exists but
    // cannot be read.
    QList<CrontabLine> read(const QString &path, SystemFileReader::Result *result = nullptr);
    // Makes lines the file's schedule lines, in order. The file's other lines stay where
    // they are, and a schedule line equal to one of lines is kept byte for byte; an
    // unchanged file is not written, and a file holding binary data is never rewritten. A
    // written file without a search path of its own gains one before the first line that
    // needsSearchPath picks and whose program cron looks up by name.
    bool write(const QString &path, const QList<CrontabLine> &lines,
               const LineFilter &needsSearchPath = LineFilter());
    bool replaceLines(const QString &path, const QList<CrontabLine> &lines,
                      const LineFilter &needsSearchPath = LineFilter());
    // write on the content and read result of the file as the caller has just read it.
    bool writeOver(const QString &path, const QByteArray &content,
                   SystemFileReader::Result readResult, const QList<CrontabLine> &lines,
                   const LineFilter &needsSearchPath = LineFilter());

signals:
    void error(QString error);
};
