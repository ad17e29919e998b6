#pragma once

#include "platform/Shell.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace app {

// "infoscherm": the product, its version and the portal's web address.
class Tf_aboutbox : public QDialog {
    Q_OBJECT
public:
    // portalUrl: the portal's home page; no link is shown without one.
    Tf_aboutbox(QString portalUrl, platform::Shell shell, QWidget* parent = nullptr);

    // "versie 1.2.3" for a version "1.2.3" (missing parts count as 0);
    // empty without a version.
    static QString versionText(const QString& version);

    QLabel* ProductName;
    QLabel* Label1;
    QLabel* LinkLabel;
    QLabel* Label2;
    QPushButton* OKButton;

private:
    QString portalUrl_;
    platform::Shell shell_;
};

} // namespace app
