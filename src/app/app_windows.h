#pragma once
// The program's windows, created once at start in a fixed order and living until it ends.
// Any window may reach another through windows(); a pointer is null until its window exists.

class MainWindow;
class ProgressDialog;
class ProfileSettingsDialog;
class MergeDialog;
class SaveProfileDialog;
class ClipDialog;
class PreferencesDialog;
class MediaInfoDialog;
class SplashScreen;
class AboutBox;
class UpdateDialog;

struct AppWindows {
    MainWindow* Form1 = nullptr;
    ProgressDialog* Form_Convert = nullptr;
    ProfileSettingsDialog* Form_seting = nullptr;
    MergeDialog* Form_Merge = nullptr;
    SaveProfileDialog* Form_SavePro = nullptr;
    ClipDialog* Form_clip = nullptr;
    PreferencesDialog* Form_Preferences = nullptr;
    MediaInfoDialog* Form_info = nullptr;
    SplashScreen* logo_flash = nullptr;
    AboutBox* Form_About = nullptr;
    UpdateDialog* Form_Update = nullptr;
};

AppWindows& windows();
