/*
 * Starts the real main window against a temporary program folder holding a link to LibAV and a
 * copy of format.dat from the build layout. All message boxes are routed into `warnings` and
 * answered Ok. start must succeed before view, addFiles or waitAdded are used. MainWindowView
 * binds the panels by reference and finds every named control once, at construction, aborting the
 * run if any is missing. addFiles replaces the open dialog with a runner returning the given
 * files, then waits for the list's background adding to finish. firstVideoProfile reads the same
 * format.dat as text to find a profile with a picture size.
 */
#pragma once
// A real main window for tests: its program folder is a temporary folder that holds a link to
// the built media module and a copy of the profile catalogue.
#include "app/main_window.h"
#include "player/preview_panel.h"
#include "player/video_surface.h"
#include "preferences/preferences_dialog.h"
#include "profiles/profile_panel.h"
#include "tasks/media_info_dialog.h"
#include "tasks/task_list_panel.h"
#include "widgets/fading_image_button.h"
#include "widgets/hover_image.h"
#include "widgets/message_box.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <memory>

namespace quillon::test {

// The main window's panels and controls as a test reaches them: the panels through the window,
// the controls by their object names.
struct MainWindowView {
    // `window` is declared first, so it is bound before the default initializers below call
    // child(), which need it; moving it down would break every lookup.
    explicit MainWindowView(MainWindow& w)
        : window(w), tasks(*w.taskList()), preview(*w.preview()), profiles(*w.profiles()),
          model(&tasks.model()), player(w.media().player.get()), probe(w.media().probe.get())
    {
    }
    // findChild searches all descendants, including menus and actions parented inside the window.
    // A missing name ends the whole run through qFatal rather than failing one test.
    template <typename T> T* child(const char* name) const
    {
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control named %s", name);
        return found;
    }

    MainWindow& window;
    TaskListPanel& tasks;
    PreviewPanel& preview;
    ProfilePanel& profiles;
    // Non-owning pointers into the window's model and media objects, valid while the window lives.
    TaskModel* model;
    media::MediaPlayer* player;
    media::MediaProbe* probe;

    QTreeView* taskView = child<QTreeView>("taskView");
    QFrame* emptyListPicture = child<QFrame>("emptyListPicture");
    FadingImageButton* addFilesBigButton = child<FadingImageButton>("addFilesBigButton");
    FadingImageButton* addFilesButton = child<FadingImageButton>("addFilesButton");
    FadingImageButton* removeButton = child<FadingImageButton>("removeButton");
    QPushButton* mergeButton = child<QPushButton>("mergeButton");
    QPushButton* clipButton = child<QPushButton>("clipButton");
    QMenu* taskPopupMenu = child<QMenu>("taskPopupMenu");
    QAction* removeAction = child<QAction>("removeAction");
    QAction* clearAction = child<QAction>("clearAction");
    QAction* mergeAction = child<QAction>("mergeAction");
    QAction* clipAction = child<QAction>("clipAction");
    QAction* checkAllAction = child<QAction>("checkAllAction");
    QAction* uncheckAllAction = child<QAction>("uncheckAllAction");
    QAction* startConversionAction = child<QAction>("startConversionAction");
    QAction* changeProfilePopupAction = child<QAction>("changeProfilePopupAction");
    QAction* addClipPopupAction = child<QAction>("addClipPopupAction");
    QAction* removePopupAction = child<QAction>("removePopupAction");
    QAction* clearPopupAction = child<QAction>("clearPopupAction");
    QAction* checkAllPopupAction = child<QAction>("checkAllPopupAction");
    QAction* uncheckAllPopupAction = child<QAction>("uncheckAllPopupAction");
    QAction* informationPopupAction = child<QAction>("informationPopupAction");

    QFrame* videoArea = child<QFrame>("videoArea");
    FadingImageButton* playButton = child<FadingImageButton>("playButton");
    FadingImageButton* pauseButton = child<FadingImageButton>("pauseButton");
    FadingImageButton* stopButton = child<FadingImageButton>("stopButton");
    FadingImageButton* snapshotButton = child<FadingImageButton>("snapshotButton");
    QSlider* positionSlider = child<QSlider>("positionSlider");
    QLabel* positionBar = child<QLabel>("positionBar");
    QLabel* positionLabel = child<QLabel>("positionLabel");
    QLabel* durationLabel = child<QLabel>("durationLabel");
    QSlider* volumeSlider = child<QSlider>("volumeSlider");
    HoverImage* soundOnImage = child<HoverImage>("soundOnImage");
    HoverImage* soundOffImage = child<HoverImage>("soundOffImage");

    QComboBox* frameSizeBox = child<QComboBox>("frameSizeBox");
    QComboBox* videoBitRateBox = child<QComboBox>("videoBitRateBox");
    QComboBox* audioBitRateBox = child<QComboBox>("audioBitRateBox");
    QPushButton* advancedButton = child<QPushButton>("advancedButton");
    QAction* profileSettingsAction = child<QAction>("profileSettingsAction");
    FadingImageButton* convertButton = child<FadingImageButton>("convertButton");
};

struct MainWindowFixture {
    QTemporaryDir exe;
    QTemporaryDir media;
    std::unique_ptr<PreferencesDialog> prefs;
    std::unique_ptr<MainWindow> form;
    QStringList warnings;

    // False when the window could not start (the reason is in *why).
    bool start(QString* why)
    {
        // Either temporary folder may have failed to be created, and both are needed before
        // anything is linked or copied.
        if (!exe.isValid() || !media.isValid()) {
            *why = QStringLiteral("no temporary folder");
            return false;
        }
        const QString layout = QStringLiteral(QUILLON_LAYOUT_DIR);
        // The link and the copy both go into the fresh, empty program folder, so neither meets an
        // existing file there.
        if (!QFile::link(layout + QStringLiteral("/LibAV"),
                         exe.filePath(QStringLiteral("LibAV"))) ||
            !QFile::copy(layout + QStringLiteral("/format.dat"),
                         exe.filePath(QStringLiteral("format.dat")))) {
            *why = QStringLiteral("cannot prepare the program folder");
            return false;
        }
        // Every message box text is kept and answered Ok, so no dialog blocks the test. The texts
        // also explain a failed start.
        setMessageHook([this](MessageKind, const QString& text, MessageButtons) {
            warnings << text;
            return MessageResult::Ok;
        });
        StartupOptions options;
        // exeFolder is given with a trailing separator.
        options.exeFolder = exe.path() + QDir::separator();
        form = std::make_unique<MainWindow>(options);
        if (!form->startupOk()) {
            *why = QStringLiteral("the main window did not start: ") + warnings.join(u'|');
            return false;
        }
        // The preferences dialog is owned by the fixture, while the media info dialog is parented
        // to the window, which deletes it.
        prefs = std::make_unique<PreferencesDialog>(form->preferences());
        MainWindowDialogs dialogs;
        dialogs.preferences = prefs.get();
        dialogs.mediaInfo = new MediaInfoDialog(form.get());
        form->setDialogs(dialogs);
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get())) {
            *why = QStringLiteral("the main window was not shown");
            return false;
        }
        return true;
    }

    // The hook captures `this`, so it is cleared before the fixture goes. The window is destroyed
    // here, before the temporary folders it uses are removed with the members.
    ~MainWindowFixture()
    {
        setMessageHook(nullptr);
        form.reset();
    }

    MainWindowView view() { return MainWindowView(*form); }

    // Adds files as if chosen in the open dialog and waits until the list has them.
    void addFiles(const QStringList& files)
    {
        // The runner ignores the dialog and returns `files` as if the user chose them.
        form->taskList()->setOpenDialogRunner([files](QFileDialog&) { return files; });
        form->taskList()->onAddFiles();
        if (!waitAdded())
            qWarning("adding %s did not end", qPrintable(files.join(u' ')));
    }

    // Waits until the list has added all it was given (files are read on other threads and
    // appended from the event loop); false when that takes unusually long.
    bool waitAdded()
    {
        // qWaitFor keeps processing events while it polls, which the list needs to append what the
        // reading threads found. It gives up after 30 seconds.
        return QTest::qWaitFor([this] { return !form->taskList()->isAdding(); }, 30000);
    }

    // Position in the catalogue of the first profile with a picture size.
    static int firstVideoProfile()
    {
        QFile f(QStringLiteral(QUILLON_LAYOUT_DIR "/format.dat"));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QString text = QString::fromUtf8(f.readAll());
        // blocks[0] is taken as the text before the first profile, so block i holds profile i - 1.
        // For example, a positive width first found in blocks[2] returns 1.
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
