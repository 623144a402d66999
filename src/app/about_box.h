#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class HoverImage;

// The about box: program name and versionLabel over a background picture, the maker's support
// mail address and home page as links, and OK.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 375;
    static constexpr int kHeight = 240;
    static const QColor kLinkColor;  // a link at rest
    static const QColor kHoverColor; // a link under the mouse

    explicit AboutBox(QWidget* parent = nullptr);

    // Places the box in the middle of the primary screen.
    void centreOnScreen();

    HoverImage* mailLabel() const { return m_mail; }
    HoverImage* homePageLabel() const { return m_homePage; }
    // The colour a link label is drawn in now.
    static QColor linkColor(const QLabel* label);

    void onMailClicked();
    void onHomePageClicked();

private:
    static void setLinkColor(QLabel* label, const QColor& color);

    QLabel* m_background = nullptr;
    QLabel* m_versionCaption = nullptr;
    QLabel* m_version = nullptr;
    HoverImage* m_mail = nullptr;
    HoverImage* m_homePage = nullptr;
    QPushButton* m_ok = nullptr;
};
