#pragma once
#include <QIcon>
#include <QList>

namespace quillon {

// The file list's pictures, drawn here at 16x16. Task images: 0 a task (a film frame with a
// note), 1 a merge task (stacked frames). Detail images: 0 merge member, 1 effect, 2 merge,
// 3 clip, 4 crop, 5 detail line. Needs a QGuiApplication.
QList<QIcon> taskImages();
QList<QIcon> detailImages();

} // namespace quillon
