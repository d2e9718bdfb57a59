#include "core/draws/DrawCsv.h"

#include <QDate>
#include <QFile>
#include <QSet>
#include <QTime>

#include "core/common/OleDateTime.h"
#include "core/draws/DrawCheck.h"

namespace draws {

namespace {

constexpr int kMaxCsvBytes = 64 * 1024 * 1024;

common::Error rowError(qsizetype line, const QString& problem)
{
    return common::makeError(QStringLiteral("bad-row"),
                             QStringLiteral("CSV 第 %1 行格式错误：").arg(line) + problem);
}

} // namespace

common::Result<QList<DrawRecord>> DrawCsv::parse(const QByteArray& content)
{
    QList<QByteArray> lines = content.split('\n');
    for (auto& l : lines) {
        if (l.endsWith('\r'))
            l.chop(1);
    }
    if (lines.isEmpty() || lines.first() != HEADER)
        return common::makeError(QStringLiteral("csv-header"),
                                 QStringLiteral("CSV 第 1 行应为表头 ") + QString::fromLatin1(HEADER));
    QList<DrawRecord> rows;
    rows.reserve(lines.size());
    QSet<QString> issues;
    const QTime drawTime(20, 30, 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype lineNumber = i + 1;
        const QList<QByteArray> fields = line.split(',');
        if (fields.size() != 4)
            return rowError(lineNumber, QStringLiteral("应有 4 个字段，实有 %1 个").arg(fields.size()));
        const QDate date = QDate::fromString(QString::fromLatin1(fields[1]), u"yyyy-MM-dd");
        if (!date.isValid())
            return rowError(lineNumber, QStringLiteral("日期无效：") + QString::fromUtf8(fields[1]));
        DrawRecord r;
        r.id = static_cast<int>(rows.size()) + 1;
        r.qihao = QString::fromUtf8(fields[0]);
        r.riqi = common::toOleDate(QDateTime(date, drawTime));
        r.hong = QString::fromUtf8(fields[2]);
        r.lan = QString::fromUtf8(fields[3]);
        const QString problem = drawRecordProblem(r);
        if (!problem.isEmpty())
            return rowError(lineNumber, problem);
        if (issues.contains(r.qihao))
            return rowError(lineNumber, QStringLiteral("期号重复：") + r.qihao);
        issues.insert(r.qihao);
        rows.append(std::move(r));
    }
    return rows;
}

common::Result<QList<DrawRecord>> DrawCsv::readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return common::makeError(QStringLiteral("io"),
                                 QStringLiteral("无法读取文件 %1：%2").arg(path, file.errorString()));
    if (file.size() > kMaxCsvBytes)
        return common::makeError(QStringLiteral("too-large"), QStringLiteral("CSV 文件过大：") + path);
    return parse(file.readAll());
}

QByteArray DrawCsv::format(const QList<DrawRecord>& rows)
{
    QByteArray out;
    out.reserve(32 + rows.size() * 40);
    out += HEADER;
    out += '\n';
    for (const auto& r : rows) {
        out += r.qihao.toUtf8();
        out += ',';
        out += common::fromOleDate(r.riqi).date().toString(u"yyyy-MM-dd").toLatin1();
        out += ',';
        out += r.hong.toUtf8();
        out += ',';
        out += r.lan.toUtf8();
        out += '\n';
    }
    return out;
}

} // namespace draws
