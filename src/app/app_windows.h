#pragma once
// The program's windows, created once at start in a fixed order and living until it ends.
// Any window may reach another through Windows(); a pointer is null until its window exists.

class TForm1;
class TForm_Convert;
class TForm_seting;
class TForm_Merge;
class TForm_SavePro;
class TForm_clip;
class TForm_Preferences;
class TForm_info;
class Tlogo_flash;
class TForm_About;
class TForm_Update;

struct AppWindows {
    TForm1* Form1 = nullptr;
    TForm_Convert* Form_Convert = nullptr;
    TForm_seting* Form_seting = nullptr;
    TForm_Merge* Form_Merge = nullptr;
    TForm_SavePro* Form_SavePro = nullptr;
    TForm_clip* Form_clip = nullptr;
    TForm_Preferences* Form_Preferences = nullptr;
    TForm_info* Form_info = nullptr;
    Tlogo_flash* logo_flash = nullptr;
    TForm_About* Form_About = nullptr;
    TForm_Update* Form_Update = nullptr;
};

AppWindows& Windows();
