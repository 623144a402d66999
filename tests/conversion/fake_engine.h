#pragma once
// A scripted stand-in for the conversion engine: it records what the program asks of it and
// lets a test fire the engine's events by hand. Inputs whose name contains "unreadable" and
// outputs whose name contains "refused" are refused.
#include "media/media_api.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace quillon::test {

class FakeEngine : public media::TFFmpegVCL {
public:
    struct Task {
        std::vector<media::TInputOptions> inputs;
        media::TOutputOptions output;
        bool hasOutput = false;
    };

    std::vector<Task> tasks;
    QStringList calls; // "AddTask", "AddInputFile", "SetOutputFile", "RemoveTask 2", "Start 1",
                       // "Pause", "Resume", "Stop wait", "Stop nowait", "Preview on/off"
    bool converting = false;
    bool paused = false;
    bool preview = false;
    bool startResult = true;
    media::TThreadPriority priority = media::TThreadPriority::Normal;

    bool ClearTasks() override
    {
        if (converting)
            return false;
        tasks.clear();
        return true;
    }
    int TasksCount() const override { return static_cast<int>(tasks.size()); }
    int AddTask(const QString& fileName, const media::TInputOptions& options) override
    {
        calls << QStringLiteral("AddTask");
        if (fileName.contains(QLatin1String("unreadable")))
            return -1;
        tasks.push_back({{options}, {}, false});
        return TasksCount() - 1;
    }
    bool AddInputFile(int taskIndex, const QString& fileName,
                      const media::TInputOptions& options) override
    {
        calls << QStringLiteral("AddInputFile");
        if (taskIndex < 0 || taskIndex >= TasksCount() ||
            fileName.contains(QLatin1String("unreadable")))
            return false;
        tasks[taskIndex].inputs.push_back(options);
        return true;
    }
    bool SetOutputFile(int taskIndex, const QString& fileName,
                       const media::TOutputOptions& options) override
    {
        calls << QStringLiteral("SetOutputFile");
        if (taskIndex < 0 || taskIndex >= TasksCount() ||
            fileName.contains(QLatin1String("refused")))
            return false;
        tasks[taskIndex].output = options;
        tasks[taskIndex].output.FileName = fileName;
        tasks[taskIndex].hasOutput = true;
        return true;
    }
    void RemoveTask(int taskIndex) override
    {
        calls << QStringLiteral("RemoveTask %1").arg(taskIndex);
        if (taskIndex >= 0 && taskIndex < TasksCount())
            tasks.erase(tasks.begin() + taskIndex);
    }
    media::TOutputOptions OutputOptions(int taskIndex) const override
    {
        if (taskIndex < 0 || taskIndex >= TasksCount())
            return {};
        return tasks[taskIndex].output;
    }
    bool Start(int maxConcurrent) override
    {
        calls << QStringLiteral("Start %1").arg(maxConcurrent);
        converting = startResult;
        return startResult;
    }
    void Pause() override
    {
        calls << QStringLiteral("Pause");
        paused = true;
    }
    void Resume() override
    {
        calls << QStringLiteral("Resume");
        paused = false;
    }
    void Stop(bool wait) override
    {
        calls << (wait ? QStringLiteral("Stop wait") : QStringLiteral("Stop nowait"));
        converting = false;
        paused = false;
    }
    bool IsConverting() const override { return converting; }
    bool IsPaused() const override { return paused; }
    void SetPreviewBitmap(bool on) override
    {
        preview = on;
        calls << (on ? QStringLiteral("Preview on") : QStringLiteral("Preview off"));
    }
    void SetThreadPriority(media::TThreadPriority p) override { priority = p; }
    QString LastError() const override { return QStringLiteral("refused by the fake engine"); }
};

} // namespace quillon::test
