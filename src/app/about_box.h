#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class TKorvelImage;

// The about box: program name and version over a background picture, the maker's support
// mail address and home page as links, and OK.
class TForm_About : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 375;
    static constexpr int kHeight = 240;
    static const QColor kLinkColor;  // a link at rest
    static const QColor kHoverColor; // a link under the mouse

    explicit TForm_About(QWidget* parent = nullptr);

    // Places the box in the middle of the primary screen.
    void CentreOnScreen();

    TKorvelImage* MailLabel() const { return m_mail; }
    TKorvelImage* HomePageLabel() const { return m_homePage; }
    // The colour a link label is drawn in now.
    static QColor LinkColor(const QLabel* label);

    void MailClick();
    void HomePageClick();

private:
    static void SetLinkColor(QLabel* label, const QColor& color);

    QLabel* m_background = nullptr;
    QLabel* m_versionCaption = nullptr;
    QLabel* m_version = nullptr;
    TKorvelImage* m_mail = nullptr;
    TKorvelImage* m_homePage = nullptr;
    QPushButton* m_ok = nullptr;
};
