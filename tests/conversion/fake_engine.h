#pragma once
// A scripted stand-in for the conversion engine: it records what the program asks of it and
// lets a test fire the engine's events by hand. Inputs whose name contains "unreadable" and
// outputs whose name contains "refused" are refused; an accepted output is created (empty) when
// its folder exists.
#include "media/media_api.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <vector>

namespace quillon::test {

class FakeEngine : public media::ConversionEngine {
public:
    struct Task {
        std::vector<media::InputOptions> inputs;
        media::OutputOptions output;
        bool hasOutput = false;
    };

    std::vector<Task> tasks;
    QStringList calls; // "AddTask", "AddInputFile", "SetOutputFile", "RemoveTask 2", "Start 1",
                       // "Pause", "Resume", "Stop wait", "Stop nowait", "Preview on/off"
    bool converting = false;
    bool paused = false;
    bool preview = false;
    bool startResult = true;
    media::ThreadPriority priority = media::ThreadPriority::Normal;

    bool clearTasks() override
    {
        if (converting)
            return false;
        tasks.clear();
        return true;
    }
    int tasksCount() const override { return static_cast<int>(tasks.size()); }
    int addTask(const QString& fileName, const media::InputOptions& options) override
    {
        calls << QStringLiteral("AddTask");
        if (fileName.contains(QLatin1String("unreadable")))
            return -1;
        tasks.push_back({{options}, {}, false});
        return tasksCount() - 1;
    }
    bool addInputFile(int taskIndex, const QString& fileName,
                      const media::InputOptions& options) override
    {
        calls << QStringLiteral("AddInputFile");
        if (taskIndex < 0 || taskIndex >= tasksCount() ||
            fileName.contains(QLatin1String("unreadable")))
            return false;
        tasks[taskIndex].inputs.push_back(options);
        return true;
    }
    bool setOutputFile(int taskIndex, const QString& fileName,
                       const media::OutputOptions& options) override
    {
        calls << QStringLiteral("SetOutputFile");
        if (taskIndex < 0 || taskIndex >= tasksCount() ||
            fileName.contains(QLatin1String("refused")))
            return false;
        tasks[taskIndex].output = options;
        tasks[taskIndex].output.FileName = fileName;
        tasks[taskIndex].hasOutput = true;
        // The engine creates the output at once, so that the next name is another one (a file
        // it replaces stays as it is).
        if (QFileInfo(QFileInfo(fileName).path()).isDir() && !QFileInfo::exists(fileName))
            QFile(fileName).open(QIODevice::WriteOnly);
        return true;
    }
    void removeTask(int taskIndex) override
    {
        calls << QStringLiteral("RemoveTask %1").arg(taskIndex);
        if (taskIndex >= 0 && taskIndex < tasksCount())
            tasks.erase(tasks.begin() + taskIndex);
    }
    media::OutputOptions outputOptions(int taskIndex) const override
    {
        if (taskIndex < 0 || taskIndex >= tasksCount())
            return {};
        return tasks[taskIndex].output;
    }
    bool start(int maxConcurrent) override
    {
        calls << QStringLiteral("Start %1").arg(maxConcurrent);
        converting = startResult;
        return startResult;
    }
    void pause() override
    {
        calls << QStringLiteral("Pause");
        paused = true;
    }
    void resume() override
    {
        calls << QStringLiteral("Resume");
        paused = false;
    }
    void stop(bool wait) override
    {
        calls << (wait ? QStringLiteral("Stop wait") : QStringLiteral("Stop nowait"));
        converting = false;
        paused = false;
    }
    bool isConverting() const override { return converting; }
    bool isPaused() const override { return paused; }
    void setPreviewBitmap(bool on) override
    {
        preview = on;
        calls << (on ? QStringLiteral("Preview on") : QStringLiteral("Preview off"));
    }
    void setThreadPriority(media::ThreadPriority p) override { priority = p; }
    bool setOpenRun(bool on) override
    {
        calls << (on ? QStringLiteral("Open on") : QStringLiteral("Open off"));
        return true;
    }
    void finishAdding() override { calls << QStringLiteral("FinishAdding"); }
    QString lastError() const override { return QStringLiteral("refused by the fake engine"); }
};

// The engine's end reports: task `index` converted; it failed (refused by a worker before it
// began, or on its way); the whole list ended.
inline media::TaskEndInfo taskConverted(int index)
{
    media::TaskEndInfo info;
    info.TaskIndex = index;
    info.Finished = true;
    return info;
}
inline media::TaskEndInfo taskFailed(int index, const QString& error, bool refused = false)
{
    media::TaskEndInfo info;
    info.TaskIndex = index;
    info.Exception = true;
    info.ErrorText = error;
    info.Refused = refused;
    return info;
}
inline media::TaskEndInfo listEnded()
{
    return taskConverted(-1);
}

} // namespace quillon::test
