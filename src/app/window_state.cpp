/*
 * Stores the main window's state in one ini section and works out where a kept window reopens on
 * the screens present now. Partial data reads as never kept: a geometry needs a positive width and
 * height plus both Left and Top, and a number list with any bad part reads as empty. Writing
 * gathers every key first and hands them to one writeSection call. placeOnScreens is pure
 * rectangle arithmetic and reads no ini data.
 */
#include "window_state.h"

#include <QStringList>
#include <algorithm>

namespace quillon {

namespace {

const QString kSection = QStringLiteral("Window");
const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");
const QString kMaximized = QStringLiteral("Maximized");
const QString kColumns = QStringLiteral("Columns");
const QString kColumnOrder = QStringLiteral("ColumnOrder");

// "a,b,c" of whole numbers; empty when any part is no number.
QList<int> ReadNumbers(const IniFile& ini, const QString& key)
{
    QList<int> numbers;
    const QString text = ini.readString(kSection, key, QString());
    if (text.trimmed().isEmpty())
        return numbers;
    for (const QString& part : text.split(u',')) {
        int n = 0;
        if (!parseIniInteger(part.trimmed(), &n))
            return {};
        numbers << n;
    }
    return numbers;
}

QString NumberList(const QList<int>& numbers)
{
    QStringList parts;
    for (int n : numbers)
        parts << QString::number(n);
    return parts.join(u',');
}

} // namespace

WindowState readWindowState(const IniFile& ini)
{
    WindowState state;
    const int width = ini.readInteger(kSection, kWidth, 0);
    const int height = ini.readInteger(kSection, kHeight, 0);
    // Left and Top must exist because their reads default to 0, itself a valid position; without
    // the test, Width and Height alone would open the window at the screen's corner.
    if (width > 0 && height > 0 && ini.valueExists(kSection, kLeft) &&
        ini.valueExists(kSection, kTop))
        state.normal = QRect(ini.readInteger(kSection, kLeft, 0),
                             ini.readInteger(kSection, kTop, 0), width, height);
    state.maximized = ini.readBool(kSection, kMaximized, false);
    state.columnWidths = ReadNumbers(ini, kColumns);
    state.columnOrder = ReadNumbers(ini, kColumnOrder);
    return state;
}

bool writeWindowState(IniFile& ini, const WindowState& state)
{
    QList<QPair<QString, QString>> values;
    if (!state.normal.isNull()) {
        values << qMakePair(kLeft, QString::number(state.normal.x()))
               << qMakePair(kTop, QString::number(state.normal.y()))
               << qMakePair(kWidth, QString::number(state.normal.width()))
               << qMakePair(kHeight, QString::number(state.normal.height()));
    }
    values << qMakePair(kMaximized, QString::number(state.maximized ? 1 : 0));
    if (!state.columnWidths.isEmpty())
        values << qMakePair(kColumns, NumberList(state.columnWidths));
    if (!state.columnOrder.isEmpty())
        values << qMakePair(kColumnOrder, NumberList(state.columnOrder));
    return ini.writeSection(kSection, values);
}

QRect placeOnScreens(const QRect& kept, const QList<QRect>& freeAreas, const QMargins& frame,
                     QSize least)
{
    if (kept.isNull() || kept.isEmpty())
        return {};
    const QRect framed = kept.marginsAdded(frame);
    QRect best;
    qint64 bestShown = 0;
    for (const QRect& area : freeAreas) {
        const QRect shown = area.intersected(framed);
        const qint64 size = qint64(shown.width()) * shown.height();
        // A strict comparison keeps the first listed area on a tie, and an area with no overlap is
        // never chosen, so best stays null when no screen shows any of the window.
        if (!shown.isEmpty() && size > bestShown) {
            best = area;
            bestShown = size;
        }
    }
    if (best.isNull())
        return {};
    // The client area that fits into the screen with its frame.
    const QSize room = best.size().shrunkBy(frame);
    // The size is raised to least, then cut to the room: kept 800x600 with least 400x300 stays
    // 800x600 in a 1270x690 room, but becomes 640x480 in a 640x480 room.
    const QSize size = kept.size().expandedTo(least).boundedTo(room);
    QRect placed(kept.topLeft(), size);
    QRect withFrame = placed.marginsAdded(frame);
    // Right and bottom are pushed in first, then left and top, so a frame still larger than the
    // area keeps its top-left corner inside it. With a 5-pixel frame in an area from 0 to 1279, a
    // client at x 1000 and 400 wide (framed 995..1404) moves to framed 870..1279 and comes back at
    // client x 875.
    if (withFrame.right() > best.right())
        withFrame.moveRight(best.right());
    if (withFrame.bottom() > best.bottom())
        withFrame.moveBottom(best.bottom());
    if (withFrame.left() < best.left())
        withFrame.moveLeft(best.left());
    if (withFrame.top() < best.top())
        withFrame.moveTop(best.top());
    return withFrame.marginsRemoved(frame);
}

} // namespace quillon
