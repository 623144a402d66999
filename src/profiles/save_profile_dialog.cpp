#include "save_profile_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

SaveProfileDialog::SaveProfileDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("saveProfileDialog"));
    setWindowTitle(tr("Save Profile As"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(340, 145);

    nameCaption = new QLabel(tr("Please enter the name:"), this);
    nameCaption->setObjectName(QStringLiteral("nameCaption"));
    nameCaption->setGeometry(20, 18, 300, 20);
    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName(QStringLiteral("nameEdit"));
    nameEdit->setGeometry(20, 44, 300, 26);
    okButton = new QPushButton(tr("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(144, 98, 82, 28);
    okButton->setDefault(true);
    cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setGeometry(238, 98, 82, 28);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}
