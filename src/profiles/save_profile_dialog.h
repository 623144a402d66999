#pragma once
#include <QDialog>

class QLineEdit;

// "Save Profile As": asks for the name of a new user profile. OK and Cancel only close it;
// the caller reads name() after OK. UI thread only.
class SaveProfileDialog : public QDialog {
    Q_OBJECT
public:
    explicit SaveProfileDialog(QWidget* parent = nullptr);

    // The name as typed (not trimmed); setName() puts a proposal into the box.
    QString name() const;
    void setName(const QString& name);

private:
    QLineEdit* m_nameEdit = nullptr;
};
