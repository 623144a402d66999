// Runs one conversion through the engine and prints its wall time and peak memory, for
// bench/run.sh to compare with the ffmpeg command-line tool on the same job.
//
//   quillon_engine_bench [--join] [--set key=value]... output input...
//
// Keys name the output settings in the ffmpeg vocabulary: f acodec vcodec vpre vn ar ac ab vb
// r s aspect padtop padbottom padleft padright vtag ss t vol.
#include "media/media_impl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

using namespace quillon::media;

namespace {

// Maps one --set key onto its OutputOptions field and returns false for a key it does not know,
// which main turns into exit code 2. Numbers go through QString's toInt/toLongLong, so text that
// is no number sets the field to 0.
bool Apply(const QString& key, const QString& value, OutputOptions* o)
{
    // Any vn value other than the exact text "0" disables video, an empty one included; ss and t
    // are seconds, so "1.5" becomes 1500000 microseconds, truncated toward zero.
    if (key == "f")
        o->Format = value;
    else if (key == "acodec")
        o->AudioCodec = value;
    else if (key == "vcodec")
        o->VideoCodec = value;
    else if (key == "vpre")
        o->VideoPreset = value;
    else if (key == "vn")
        o->DisableVideo = value != "0";
    else if (key == "ar")
        o->SampleRate = value.toInt();
    else if (key == "ac")
        o->AudioChannels = value.toInt();
    else if (key == "ab")
        o->AudioBitrate = value.toLongLong();
    else if (key == "vb")
        o->VideoBitrate = value.toLongLong();
    else if (key == "r")
        o->FrameRate = value;
    else if (key == "s")
        o->FrameSize = value;
    else if (key == "aspect")
        o->Aspect = value;
    else if (key == "padtop")
        o->PadTop = value.toInt();
    else if (key == "padbottom")
        o->PadBottom = value.toInt();
    else if (key == "padleft")
        o->PadLeft = value.toInt();
    else if (key == "padright")
        o->PadRight = value.toInt();
    else if (key == "vtag")
        o->VideoTag = value;
    else if (key == "ss")
        o->StartTimeUs = qint64(value.toDouble() * 1e6);
    else if (key == "t")
        o->RecordingTimeUs = qint64(value.toDouble() * 1e6);
    else if (key == "vol")
        o->Volume = value.toInt();
    else
        return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    OutputOptions options;
    // Only leading arguments that begin with "--" are flags; the first other argument ends them,
    // and from there on come the output and then the inputs.
    while (!args.isEmpty() && args.first().startsWith("--")) {
        const QString flag = args.takeFirst();
        if (flag == "--join") {
            options.JoinInputs = true;
        } else if (flag == "--set" && !args.isEmpty()) {
            const QString kv = args.takeFirst();
            // The key is the text before the first '=' and the value is all after it, so
            // "vtag=a=b" gives key vtag and value "a=b"; with no '=' the value is empty.
            if (!Apply(kv.section('=', 0, 0), kv.section('=', 1), &options)) {
                std::fprintf(stderr, "unknown setting %s\n", qPrintable(kv));
                return 2;
            }
        } else {
            std::fprintf(stderr, "unknown flag %s\n", qPrintable(flag));
            return 2;
        }
    }
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: quillon_engine_bench [--join] [--set k=v]... out in...\n");
        return 2;
    }
    const QString output = args.takeFirst();

    QElapsedTimer clock;
    // The clock starts before the engine is created, so the printed time covers engine setup, task
    // building and the whole run.
    clock.start();
    auto engine = createFfmpegEngine();
    // The first input opens the task and each later one is added to it; the first refusal stops
    // the chain, so lastError still describes it.
    const int task = engine->addTask(args.first(), {});
    bool ok = task >= 0;
    for (int i = 1; ok && i < args.size(); ++i)
        ok = engine->addInputFile(task, args[i], {});
    ok = ok && engine->setOutputFile(task, output, options) && engine->start(1);
    if (!ok) {
        std::fprintf(stderr, "refused: %s\n", qPrintable(engine->lastError()));
        return 1;
    }
    bool finished = false;
    QString error;
    // Only the report for this task records the outcome; a report with index -1 ends the event
    // loop, and without one app.exec never returns.
    engine->OnTerminate = [&](const TaskEndInfo& info) {
        if (info.TaskIndex == task) {
            finished = info.Finished;
            error = info.ErrorText;
        }
        if (info.TaskIndex == -1)
            app.quit();
    };
    app.exec();
    const double seconds = clock.nsecsElapsed() / 1e9;
    rusage usage{};
    // ru_maxrss is the process's peak resident size, in kilobytes on Linux, read after the run so
    // it covers the whole conversion.
    getrusage(RUSAGE_SELF, &usage);
    if (!finished) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("seconds=%.3f maxrss_kb=%ld\n", seconds, usage.ru_maxrss);
    return 0;
}
