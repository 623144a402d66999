#pragma once
// A real main window for tests: its program folder is a temporary folder that holds a link to
// the built media module and a copy of the profile catalogue.
#include "app/app_windows.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "preferences/preferences_dialog.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace quillon::test {

struct MainWindowFixture {
    QTemporaryDir exe;
    QTemporaryDir media;
    std::unique_ptr<PreferencesDialog> prefs;
    std::unique_ptr<MainWindow> form;
    QStringList warnings;

    // False when the window could not start (the reason is in *why).
    bool start(QString* why)
    {
        if (!exe.isValid() || !media.isValid()) {
            *why = QStringLiteral("no temporary folder");
            return false;
        }
        const QString layout = QStringLiteral(QUILLON_LAYOUT_DIR);
        if (!QFile::link(layout + QStringLiteral("/LibAV"),
                         exe.filePath(QStringLiteral("LibAV"))) ||
            !QFile::copy(layout + QStringLiteral("/format.dat"),
                         exe.filePath(QStringLiteral("format.dat")))) {
            *why = QStringLiteral("cannot prepare the program folder");
            return false;
        }
        setMessageHook([this](MessageKind, const QString& text, MessageButtons) {
            warnings << text;
            return MessageResult::Ok;
        });
        StartupOptions options;
        options.exeFolder = exe.path() + QDir::separator();
        form = std::make_unique<MainWindow>(options);
        if (!form->startupOk()) {
            *why = QStringLiteral("the main window did not start: ") + warnings.join(u'|');
            return false;
        }
        prefs = std::make_unique<PreferencesDialog>(form->Settings());
        windows().Form_Preferences = prefs.get();
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get())) {
            *why = QStringLiteral("the main window was not shown");
            return false;
        }
        return true;
    }

    ~MainWindowFixture()
    {
        setMessageHook(nullptr);
        form.reset();
        if (windows().Form_Preferences == prefs.get())
            windows().Form_Preferences = nullptr;
    }

    // Adds files as if chosen in the open dialog.
    void addFiles(const QStringList& files)
    {
        form->RunOpenDialog = [files](QFileDialog&) { return files; };
        form->korvelButton_addClick();
    }

    // Position in the catalogue of the first profile with a picture size.
    static int firstVideoProfile()
    {
        QFile f(QStringLiteral(QUILLON_LAYOUT_DIR "/format.dat"));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QString text = QString::fromUtf8(f.readAll());
        const QStringList blocks = text.split(QStringLiteral("<Profile "), Qt::SkipEmptyParts);
        static const QRegularExpression width(QStringLiteral("<Width>\\s*(\\d+)\\s*</Width>"));
        for (int i = 1; i < blocks.size(); ++i) {
            const QRegularExpressionMatch m = width.match(blocks[i]);
            if (m.hasMatch() && m.captured(1).toInt() > 0)
                return i - 1;
        }
        return -1;
    }
};

} // namespace quillon::test
