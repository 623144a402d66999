/*
 * Reads and interprets the uninstall list. readListFile turns the file into lines, hasValidHeader
 * checks the first of them, and parseListLine sorts each later line into a file, folder or
 * folder-chain request.
 */
#include "uninstall_list.h"

#include <QFile>

namespace uninstall {

bool readListFile(const QString& fileName, QStringList* lines)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(file.readAll());
    if (file.error() != QFile::NoError)
        return false;
    // Chopping one final newline keeps "a\nb\n" at two lines. A file holding only "\n" becomes a
    // single empty line, because its size is not zero.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // The caller's list is cleared only after a successful read, so on failure it keeps what it
    // held.
    lines->clear();
    if (text.isEmpty() && file.size() == 0)
        return true;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        lines->append(line);
    }
    return true;
}

bool hasValidHeader(const QStringList& lines)
{
    return !lines.isEmpty() && lines.first() == QLatin1String(kListHeader);
}

ListLine parseListLine(const QString& line)
{
    if (line.contains(QLatin1String("<SDIR>")))
        return {ListLine::Kind::FolderChain, line.mid(6)};
    if (line.contains(QLatin1String("<DIR>")))
        return {ListLine::Kind::Folder, line.mid(5)};
    return {ListLine::Kind::File, line};
}

} // namespace uninstall
