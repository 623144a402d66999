/*
 * Builds the fixed-size about dialog by hand: every child is placed at absolute coordinates over a
 * background picture, and the two link labels change colour as the mouse enters and leaves them. A
 * click on the mail label opens a mailto: address and a click on the home page label opens its
 * text, both through the platform shell; OK accepts the dialog. The current link colour is kept in
 * a property as well as in a style sheet, so linkColor can read it back.
 */
#include "about_box.h"

#include "platform/shell.h"
#include "widgets/hover_image.h"
#include "widgets/pictures.h"
#include "widgets/window_util.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {
// The maker's addresses shown as links.
const char* const kSupportMail = "support@quillon.example";
const char* const kHomePage = "https://www.quillon.example";
const char* const kVersion = "2.0";
} // namespace

const QColor AboutBox::kLinkColor = QColor(115, 137, 202);
const QColor AboutBox::kHoverColor = QColor(185, 207, 252);

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(tr("About"));
    setFixedSize(kWidth, kHeight);
    setModal(true);

    m_background = new QLabel(this);
    m_background->setObjectName(QStringLiteral("backgroundImage"));
    m_background->setGeometry(0, 0, kWidth, kHeight);
    m_background->setPixmap(
        quillon::loadPicture(QStringLiteral("about_bg"), QSize(kWidth, kHeight)));

    m_versionCaption = new QLabel(tr("Version"), this);
    m_versionCaption->setObjectName(QStringLiteral("versionCaption"));
    m_versionCaption->setGeometry(150, 104, 60, 20);
    m_version = new QLabel(QString::fromLatin1(kVersion), this);
    m_version->setObjectName(QStringLiteral("versionLabel"));
    m_version->setGeometry(212, 104, 60, 20);

    m_mail = new HoverImage(this);
    m_mail->setObjectName(QStringLiteral("mailLabel"));
    m_mail->setText(QString::fromLatin1(kSupportMail));
    m_mail->setGeometry(150, 132, 210, 20);
    m_mail->setCursor(Qt::PointingHandCursor);
    m_mail->setToolTip(tr("Write to support"));

    m_homePage = new HoverImage(this);
    m_homePage->setObjectName(QStringLiteral("homePageLabel"));
    m_homePage->setText(QString::fromLatin1(kHomePage));
    m_homePage->setGeometry(150, 156, 210, 20);
    m_homePage->setCursor(Qt::PointingHandCursor);
    m_homePage->setToolTip(tr("Open the home page"));

    for (HoverImage* link : {m_mail, m_homePage}) {
        setLinkColor(link, kLinkColor);
        // The lambdas capture the label pointer and use the dialog as context, so the connections
        // end when the dialog is destroyed.
        connect(link, &HoverImage::mouseEntered, this, [link] { setLinkColor(link, kHoverColor); });
        connect(link, &HoverImage::mouseLeft, this, [link] { setLinkColor(link, kLinkColor); });
    }
    connect(m_mail, &HoverImage::clicked, this, &AboutBox::onMailClicked);
    connect(m_homePage, &HoverImage::clicked, this, &AboutBox::onHomePageClicked);

    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setObjectName(QStringLiteral("okButton"));
    // Anchored 15 pixels from the right and 14 from the bottom: at 375 by 240 the button spans x
    // 280 to 360 and y 200 to 226.
    m_ok->setGeometry(kWidth - 95, kHeight - 40, 80, 26);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutBox::centreOnScreen()
{
    quillon::centreOnScreen(this);
}

void AboutBox::setLinkColor(QLabel* label, const QColor& color)
{
    // A per-label sheet, so the application's skin cannot override the link colours.
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
    // linkColor reads this property back, so the style sheet never has to be parsed.
    label->setProperty("linkColor", color);
}

QColor AboutBox::linkColor(const QLabel* label)
{
    return label->property("linkColor").value<QColor>();
}

void AboutBox::onMailClicked()
{
    // The label's text is the address, so the mailto: prefix turns it into a mail URL for the
    // shell to open.
    quillon::platform::shellOpen(QStringLiteral("mailto:") + m_mail->text());
}

void AboutBox::onHomePageClicked()
{
    quillon::platform::shellOpen(m_homePage->text());
}
