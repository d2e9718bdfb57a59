#include "core/draws/DrawCsv.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArrayView>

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
    return common::makeError(QStringLiteral("bad-row"), QStringLiteral("CSV 第 %1 行格式错误：").arg(line) + problem);
}

} // namespace

common::Result<QList<DrawRecord>> DrawCsv::parse(const QByteArray& content)
{
    // Lines and fields are views into `content`, and a line's fields are counted before any is copied:
    // memory follows the rows kept, not the separators an input holds.
    qsizetype lineNumber = 0;
    qsizetype at = 0;
    const auto nextLine = [&](QByteArrayView& line) {
        if (at > content.size())
            return false;
        qsizetype end = content.indexOf('\n', at);
        if (end < 0)
            end = content.size();
        line = QByteArrayView(content).sliced(at, end - at);
        if (line.endsWith('\r'))
            line.chop(1);
        at = end + 1;
        ++lineNumber;
        return true;
    };
    QByteArrayView line;
    if (!nextLine(line) || line != HEADER)
        return common::makeError(QStringLiteral("csv-header"),
                                 QStringLiteral("CSV 第 1 行应为表头 ") + QString::fromLatin1(HEADER));
    QList<DrawRecord> rows;
    QSet<QString> issues;
    const QTime drawTime(20, 30, 1);
    while (nextLine(line)) {
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype commas = line.count(',');
        if (commas != 3)
            return rowError(lineNumber, QStringLiteral("应有 4 个字段，实有 %1 个").arg(commas + 1));
        QByteArrayView fields[4];
        qsizetype from = 0;
        for (int f = 0; f < 4; ++f) {
            const qsizetype comma = f < 3 ? line.indexOf(',', from) : line.size();
            fields[f] = line.sliced(from, comma - from);
            from = comma + 1;
        }
        const QDate date = QDate::fromString(
            QString::fromLatin1(fields[1].first(std::min<qsizetype>(fields[1].size(), 16))), u"yyyy-MM-dd");
        if (!date.isValid())
            return rowError(lineNumber, QStringLiteral("日期无效：") + QString::fromUtf8(fields[1].first(
                                                                           std::min<qsizetype>(fields[1].size(), 64))));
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
    const auto notRegular = [&] {
        return common::makeError(QStringLiteral("io"), QStringLiteral("不是普通文件，无法导入：") + path);
    };
    // A device, pipe or folder is refused before it is opened: /dev/zero never ends, and opening a pipe
    // nobody writes would wait forever. The check is repeated on the opened descriptor, which is what is read.
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode))
        return notRegular();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return common::makeError(
            QStringLiteral("io"),
            QStringLiteral("无法读取文件 %1：%2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return common::makeError(QStringLiteral("io"), QStringLiteral("无法读取文件 ") + path);
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return notRegular();
    if (info.st_size > kMaxCsvBytes)
        return common::makeError(QStringLiteral("too-large"), QStringLiteral("CSV 文件过大：") + path);
    // Read at most one byte past the limit, in case the file grew since it was measured.
    const QByteArray content = file.read(kMaxCsvBytes + 1);
    if (content.size() > kMaxCsvBytes)
        return common::makeError(QStringLiteral("too-large"), QStringLiteral("CSV 文件过大：") + path);
    return parse(content);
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
