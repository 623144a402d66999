// FFmpeg's log lines reach the program's log category, not standard error: each line once, a
// line repeated at once told with its count, nothing above the library's log level, nothing at
// all while the category is off.
#include "media/ff_log.h"

extern "C" {
#include <libavutil/log.h>
}

#include <QtTest>

using namespace quillon::media;

namespace {

QStringList g_lines; // what the message handler saw of the category, in order

void Collect(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    if (QLatin1String(context.category) == QLatin1String("quillon.ffmpeg"))
        g_lines << text;
}

} // namespace

class TestFfmpegLog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        av_log_set_level(AV_LOG_ERROR);
        installFfmpegLog();
        qInstallMessageHandler(Collect);
    }
    void cleanupTestCase() { qInstallMessageHandler(nullptr); }
    void init() { g_lines.clear(); }

    void offUnlessAskedFor()
    {
        QLoggingCategory::setFilterRules(QString());
        QVERIFY(!ffmpegLog().isDebugEnabled());
        av_log(nullptr, AV_LOG_ERROR, "Header missing\n");
        QCOMPARE(g_lines, QStringList());
    }

    void repeatedLinesOnce()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("quillon.ffmpeg.debug=true"));
        for (int i = 0; i < 20; ++i)
            av_log(nullptr, AV_LOG_ERROR, "Header missing\n");
        av_log(nullptr, AV_LOG_INFO, "above the level\n");
        av_log(nullptr, AV_LOG_ERROR, "Invalid data at %d", 7); // one line in two calls
        av_log(nullptr, AV_LOG_ERROR, " bytes\n");
        QCOMPARE(g_lines, (QStringList{"Header missing", "    (the line above came 19 more times)",
                                       "Invalid data at 7 bytes"}));
        QLoggingCategory::setFilterRules(QString());
    }
};

QTEST_GUILESS_MAIN(TestFfmpegLog)
#include "test_ffmpeg_log.moc"
