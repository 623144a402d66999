/*
 * A fixed-size dialog that asks for a name: a caption, a line edit and OK/Cancel buttons at set
 * positions. Both buttons only close the dialog, and name() returns the line edit's text as it is.
 */
#include "save_profile_dialog.h"

#include "widgets/accessible_caption.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

SaveProfileDialog::SaveProfileDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("saveProfileDialog"));
    setWindowTitle(tr("Save Profile As"));
    // CustomizeWindowHint with only WindowTitleHint asks for a title bar without the default
    // window buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(340, 145);

    auto* caption = new QLabel(tr("Please enter the name:"), this);
    caption->setObjectName(QStringLiteral("nameCaption"));
    caption->setGeometry(20, 18, 300, 20);
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("nameEdit"));
    m_nameEdit->setGeometry(20, 44, 300, 26);
    quillon::nameByCaption(caption, m_nameEdit);
    auto* okButton = new QPushButton(tr("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(144, 98, 82, 28);
    // The default button, so Return in the line edit accepts.
    okButton->setDefault(true);
    auto* cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setGeometry(238, 98, 82, 28);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QString SaveProfileDialog::name() const
{
    return m_nameEdit->text();
}

void SaveProfileDialog::setName(const QString& name)
{
    m_nameEdit->setText(name);
}
