#pragma once
// What the options builder's tests share: a task as the list holds it before a run, and a fresh
// output folder with the build context that points at it.
#include "conversion/options_builder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace quillon::test {

// A task with a profile applied, as the list holds it before a run.
inline TaskRecord ProfiledTask(const QString& source, const QString& ext)
{
    TaskRecord t = newTaskRecord(source, QFileInfo(source).fileName(), 7);
    t.ProfileName = QStringLiteral("Test profile");
    t.ProfileIndex = 0;
    t.State = TaskState::Ready;
    t.FileExt = ext;
    return t;
}

inline void Touch(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// A fresh folder for every test row: "out" for the output and "Merge" beside it.
struct BuilderFolder {
    BuilderFolder()
    {
        QVERIFY(tmp.isValid());
        dir = QDir(tmp.path());
        context.outputFolder = dir.filePath(QStringLiteral("out"));
        context.exeFolder = dir.path() + QLatin1Char('/');
        QVERIFY(dir.mkpath(QStringLiteral("out")));
        QVERIFY(dir.mkpath(QStringLiteral("Merge")));
    }
    QTemporaryDir tmp;
    QDir dir;
    BuildContext context;
};

} // namespace quillon::test
